/*
 * Tests how the session bus address is found and how the closing signal is broadcast. Two guards
 * save DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR when they are built and put them back when
 * they are destroyed, so each test may change them freely. The last test starts a private
 * dbus-daemon and subscribes a GDBus connection to the program's interface. It then turns the GLib
 * main loop until the broadcast arrives or five seconds pass.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gio/gio.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/SessionBus.h"
#include "support/TestHome.h"

namespace {

// Restores DBUS_SESSION_BUS_ADDRESS when the test ends.
class BusAddressGuard
{
public:
  // Remembers whether the variable was set at all, so that an unset variable is unset again and
  // not set to an empty value.
  BusAddressGuard()
  {
    if (const char* v = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
      m_bHad = true;
      m_Old = v;
    }
  }
  ~BusAddressGuard()
  {
    if (m_bHad)
      setenv("DBUS_SESSION_BUS_ADDRESS", m_Old.c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

private:
  bool m_bHad = false;
  std::string m_Old;
};

// Restores XDG_RUNTIME_DIR when the test ends.
class RuntimeDirGuard
{
public:
  RuntimeDirGuard()
  {
    if (const char* v = std::getenv("XDG_RUNTIME_DIR"))
      m_Old = v;
  }
  // An empty value and an unset variable are both restored as unset.
  ~RuntimeDirGuard()
  {
    if (m_Old.empty())
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", m_Old.c_str(), 1);
  }

private:
  std::string m_Old;
};

TEST(SessionBus, TheAddressComesFromTheEnvironmentOrTheRuntimeFolderAndABusIsNeverStarted)
{
  BusAddressGuard busGuard;
  RuntimeDirGuard runtimeGuard;
  CTestHome home;
  // The folder name holds a comma and a blank, so that the escaping of the address can be seen.
  const std::string runtimeDir = home.Path("run, user");
  WriteTestFile(runtimeDir + "/placeholder", "");
  setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // With no bus entry in the runtime folder and the variable unset, no address is found.
  EXPECT_EQ(GetSessionBusAddress(), "");
  WriteTestFile(runtimeDir + "/bus", "a plain file is no bus");
  // A regular file named bus is not taken for the bus socket.
  EXPECT_EQ(GetSessionBusAddress(), "");
  unlink((runtimeDir + "/bus").c_str());

  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string socketPath = runtimeDir + "/bus";
  // sun_path has a fixed size and must keep room for the ending NUL, which the zeroed address
  // supplies.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // The socket is bound but never listens; its presence at runtimeDir/bus is enough for an address
  // to be given.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The comma and the blank of the folder are escaped as a bus address wants.
  gchar* escaped = g_dbus_address_escape_value(socketPath.c_str());
  EXPECT_EQ(GetSessionBusAddress(), std::string("unix:path=") + escaped);
  // No raw comma or blank may remain, because a comma separates the key-value pairs of a bus
  // address.
  EXPECT_EQ(GetSessionBusAddress().find_first_of(", "), std::string::npos);
  g_free(escaped);

  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/from/the/environment", 1);
  // A set variable wins over the runtime folder and is returned as it stands.
  EXPECT_EQ(GetSessionBusAddress(), "unix:path=/from/the/environment");
  close(listener);
}

TEST(SessionBus, WithoutABusNothingHappens)
{
  BusAddressGuard guard;
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // Broadcasting reports false both with no address at all and with an address whose socket does
  // not exist.
  EXPECT_FALSE(BroadcastSessionSignal("RavenquillClosingMessage"));
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  EXPECT_FALSE(BroadcastSessionSignal("RavenquillClosingMessage"));
}

// Stores the member name of each received signal in the string passed as user data.
void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* member, GVariant*,
              gpointer received)
{
  *static_cast<std::string*>(received) = member;
}

TEST(SessionBus, TheClosingSignalReachesOtherProgramsOnTheBus)
{
  BusAddressGuard guard;
  // --fork detaches the daemon, and the two print options write its address and then its pid to
  // standard output, one line each, for popen to read.
  FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
  ASSERT_NE(daemon, nullptr);
  char address[512] = {};
  char pidText[64] = {};
  // Both lines must arrive. If the daemon cannot be started nothing is printed, and the test is
  // skipped.
  const bool started = fgets(address, sizeof address, daemon) != nullptr && fgets(pidText, sizeof pidText, daemon);
  pclose(daemon);
  if (!started)
    GTEST_SKIP() << "dbus-daemon is not installed";
  std::string busAddress(address);
  // Drops the newline that fgets keeps at the end of the address.
  busAddress.erase(busAddress.find_last_not_of("\n") + 1);
  const pid_t pid = static_cast<pid_t>(std::atoi(pidText));

  GError* error = nullptr;
  // The flags make the connection authenticate as a client and register with the bus, as a session
  // connection would.
  GDBusConnection* listener = g_dbus_connection_new_for_address_sync(
      busAddress.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  ASSERT_NE(listener, nullptr) << (error != nullptr ? error->message : "");
  std::string received;
  // The null sender, member, path and argument match anything, so only the interface filters the
  // signals.
  const guint subscription = g_dbus_connection_signal_subscribe(
      listener, nullptr, "com.tallowbridge.Ravenquill", nullptr, nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      OnSignal, &received, nullptr);
  // The subscription is a match rule on the bus: wait until the bus has it.
  g_dbus_connection_flush_sync(listener, nullptr, nullptr);
  // A round trip to the bus daemon: once its reply comes back, the earlier match rule has been
  // handled, so a signal sent after it is delivered.
  GVariant* ping = g_dbus_connection_call_sync(listener, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                               "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                               G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  if (ping != nullptr)
    g_variant_unref(ping);

  // BroadcastSessionSignal finds this private bus through the variable, as the first test shows.
  setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), 1);
  EXPECT_TRUE(BroadcastSessionSignal("RavenquillClosingMessage"));

  // The signal is dispatched through the default main context. That context is turned without
  // blocking, sleeping 1 ms whenever nothing was dispatched, for at most 5 seconds.
  const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
  while (received.empty() && g_get_monotonic_time() < deadline)
    if (!g_main_context_iteration(nullptr, FALSE))
      g_usleep(1000);
  EXPECT_EQ(received, "RavenquillClosingMessage");

  g_dbus_connection_signal_unsubscribe(listener, subscription);
  g_object_unref(listener);
  // The forked daemon is not a child of this process, so it is ended by the pid it printed.
  kill(pid, SIGTERM);
}

}  // namespace
