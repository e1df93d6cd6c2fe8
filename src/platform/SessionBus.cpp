/*
 * Finds the user's session bus from the environment and emits one signal on it over a private
 * connection. GetSessionBusAddress tries the bus address variable first, then the bus socket in
 * the runtime directory, and returns an empty string rather than let gio start a bus.
 * BroadcastSessionSignal connects, emits, flushes, closes and releases the connection within the
 * one call.
 */
#include "platform/SessionBus.h"

#include <cstdlib>
#include <gio/gio.h>
#include <sys/stat.h>

std::string GetSessionBusAddress()
{
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && address[0] != '\0')
    return address;
  // Without either, gio would try to autolaunch a bus (which may need X11).
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute runtime directory is used; a relative one yields no address.
  if (runtimeDir == nullptr || runtimeDir[0] != '/')
    return "";
  const std::string socketPath = std::string(runtimeDir) + "/bus";
  struct stat info = {};
  if (stat(socketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
    return "";
  // Escaping keeps characters of the path that D-Bus addresses use as separators from being read
  // as address syntax.
  gchar* escaped = g_dbus_address_escape_value(socketPath.c_str());
  std::string result = std::string("unix:path=") + escaped;
  g_free(escaped);
  return result;
}

bool BroadcastSessionSignal(const std::string& member)
{
  const std::string address = GetSessionBusAddress();
  if (address.empty())
    return false;
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return false;
  }
  // A null destination makes the signal a broadcast to every listener on the bus.
  const gboolean sent = g_dbus_connection_emit_signal(bus, nullptr, "/com/tallowbridge/Ravenquill",
                                                      "com.tallowbridge.Ravenquill", member.c_str(),
                                                      nullptr, &error);
  g_clear_error(&error);
  // Flushing before the close lets the queued signal leave before the connection goes away.
  if (sent)
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return sent == TRUE;
}
