/*
 * Runs a private D-Bus session bus with gnome-keyring's Secret Service on it, for tests that store
 * secrets. The constructor saves the bus, home and runtime variables and points them into the root
 * folder. StartBus writes a bus configuration, starts dbus-daemon and exports the address it
 * prints. StartKeyring then reaches the keyring through that address, so it must come after a
 * successful StartBus. LockKeyring and ListProgramSecrets run command-line clients on the same
 * bus. The destructor stops the keyring before the bus, drains gio's default main context, and
 * only then puts the saved variables back.
 */
#include "CPrivateSecretService.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gio/gio.h>
#include <thread>

#include "platform/CLibsecretStore.h"

namespace {

// Written to the keyring daemon's standard input by StartKeyring, where --unlock reads it to
// create and unlock the default keyring.
const char* const KEYRING_PASSWORD = "keyring password of the test";

// nullopt keeps an unset variable apart from one set to "", so that RestoreVariable can unset it
// again instead of leaving it empty.
std::optional<std::string> GetVariable(const char* name)
{
  const char* value = std::getenv(name);
  if (value == nullptr)
    return std::nullopt;
  return std::string(value);
}

// The overwrite flag 1 replaces whatever value the test left in the variable.
void RestoreVariable(const char* name, const std::optional<std::string>& value)
{
  if (value.has_value())
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

}  // namespace

// The old values are read in the member initialisers, which run before the body below changes the
// same variables.
CPrivateSecretService::CPrivateSecretService(const std::string& root)
    : m_Root(root),
      m_OldBusAddress(GetVariable("DBUS_SESSION_BUS_ADDRESS")),
      m_OldHome(GetVariable("HOME")),
      m_OldRuntimeDir(GetVariable("XDG_RUNTIME_DIR"))
{
  // Until a bus is started there is none: neither the user's nor one in the runtime folder.
  std::filesystem::create_directories(m_Root + "/home");
  // The folder is made owner-only because XDG_RUNTIME_DIR is expected to be reachable by its owner
  // alone.
  std::filesystem::create_directories(m_Root + "/run");
  std::filesystem::create_directories(m_Root + "/bus");
  std::filesystem::permissions(m_Root + "/run", std::filesystem::perms::owner_all);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("HOME", (m_Root + "/home").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (m_Root + "/run").c_str(), 1);
}

CPrivateSecretService::~CPrivateSecretService()
{
  // The keyring daemon is a client of the bus, so it is stopped first.
  m_Keyring.Stop();
  m_Bus.Stop();
  // gio lets go of its shared bus connection through the default main context,
  // which the program's main loop turns and a test does not: turn it here, so
  // that the next test's bus is not met with this one's closed connection.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // Restored only after both daemons have stopped and the context is drained, so nothing started
  // here sees the caller's values.
  RestoreVariable("DBUS_SESSION_BUS_ADDRESS", m_OldBusAddress);
  RestoreVariable("HOME", m_OldHome);
  RestoreVariable("XDG_RUNTIME_DIR", m_OldRuntimeDir);
}

std::string CPrivateSecretService::MissingPrograms()
{
  std::string missing;
  // Names are joined with ", " in list order, for example "secret-tool, gdbus" when only those two
  // are missing.
  for (const char* program : {"dbus-daemon", "gnome-keyring-daemon", "secret-tool", "gdbus"}) {
    if (!IsProgramInstalled(program))
      missing += std::string(missing.empty() ? "" : ", ") + program;
  }
  return missing;
}

std::string CPrivateSecretService::StartBus()
{
  // A session bus without service folders, so that nothing is activated on it.
  const std::string config = m_Root + "/bus.conf";
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before dbus-daemon reads it.
  std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:dir="
                        << m_Root << "/bus</listen>\n"
                        << "  <auth>EXTERNAL</auth>\n"
                           "  <policy context=\"default\">\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n"
                           "    <allow own=\"*\"/>\n"
                           "  </policy>\n"
                           "</busconfig>\n";
  // --nofork keeps the daemon as the child that m_Bus stops, and --print-address=1 writes its
  // address to standard output for WaitForLine.
  if (!m_Bus.Start({"dbus-daemon", "--nofork", "--config-file=" + config, "--print-address=1"}, "",
                   m_Root + "/bus.log"))
    return "dbus-daemon could not be started";
  // Waits up to 10 seconds and gets an empty string if no line starting "unix:" appears.
  const std::string address = m_Bus.WaitForLine("unix:", 10000);
  if (address.empty())
    return "dbus-daemon printed no address";
  // From here on, this process and every program it starts connect to the test's bus.
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  return "";
}

std::string CPrivateSecretService::StartKeyring()
{
  if (!m_Keyring.Start({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                       KEYRING_PASSWORD, m_Root + "/keyring.log"))
    return "gnome-keyring-daemon could not be started";
  // Polls every 50 ms for up to 15 seconds, about 300 tries.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    // A non-null connection is taken as the Secret Service answering on the bus exported by
    // StartBus.
    if (CLibsecretStore::Connect() != nullptr)
      return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "the Secret Service did not answer on the test's bus";
}

void CPrivateSecretService::StopKeyring() { m_Keyring.Stop(); }

std::string CPrivateSecretService::LockKeyring()
{
  int exitCode = -1;
  // Calls the service's Lock method on the default collection's alias path; gdbus exits with 0
  // only when the call succeeds.
  const std::string output = RunTestProgram(
      {"gdbus", "call", "--session", "--dest", "org.freedesktop.secrets", "--object-path", "/org/freedesktop/secrets",
       "--method", "org.freedesktop.Secret.Service.Lock", "['/org/freedesktop/secrets/aliases/default']"},
      m_Root + "/lock.log", exitCode);
  return exitCode == 0 ? "" : "the keyring could not be locked: " + output;
}

std::string CPrivateSecretService::ListProgramSecrets()
{
  int exitCode = -1;
  // The exit code is not checked, so this returns secret-tool's output whether or not the search
  // succeeded.
  return RunTestProgram({"secret-tool", "search", "--all", "application", "Ravenquill"}, m_Root + "/search.log",
                        exitCode);
}
