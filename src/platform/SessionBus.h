#pragma once

#include <string>

// Announces on the user's session bus that the program closes, as the Windows
// program broadcast a registered window message to every application. Emits the
// signal member on interface "com.tallowbridge.Ravenquill" from object path
// "/com/tallowbridge/Ravenquill". Without a session bus nothing happens and no
// error is raised. Returns true when the signal was sent.
bool BroadcastSessionSignal(const std::string& member);
