#pragma once

#include <string>

// The address of the user's session bus: $DBUS_SESSION_BUS_ADDRESS, or the bus
// socket in $XDG_RUNTIME_DIR; empty when there is neither. Never starts a bus: a
// program run from a scheduler or a terminal without a session must not spawn one.
std::string GetSessionBusAddress();

// Announces on the user's session bus that the program closes, as the Windows
// program broadcast a registered window message to every application. Emits the
// signal member on interface "com.tallowbridge.Ravenquill" from object path
// "/com/tallowbridge/Ravenquill". Without a session bus nothing happens and no
// error is raised. Returns true when the signal was sent.
bool BroadcastSessionSignal(const std::string& member);
