#pragma once

#include <string>

// True for a numeric address of this computer's loopback: 127.0.0.0/8, ::1 and
// ::ffff:127.x.y.z. A password may cross such a connection without TLS, since it
// never leaves the machine.
bool IsLoopbackAddress(const std::string& numericAddress);

// Whether a loopback peer is trusted as local. Tests switch it off to see what
// happens with a server elsewhere, without contacting one.
void SetLoopbackCountsAsLocal(bool counts);
bool LoopbackCountsAsLocal();
