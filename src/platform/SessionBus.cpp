#include "platform/SessionBus.h"

#include <cstdlib>
#include <gio/gio.h>

bool BroadcastSessionSignal(const std::string& member)
{
  // Without an address gio would try to autolaunch a bus (and may need X11): skip.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || address[0] == '\0')
    return false;
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return false;
  }
  const gboolean sent = g_dbus_connection_emit_signal(bus, nullptr, "/com/tallowbridge/Ravenquill",
                                                      "com.tallowbridge.Ravenquill", member.c_str(),
                                                      nullptr, &error);
  g_clear_error(&error);
  if (sent)
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return sent == TRUE;
}
