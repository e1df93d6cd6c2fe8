/*
 * Builds the per-user configuration and data paths from the XDG variables, HOME and the password
 * database, and creates folders on demand. GetProfilePath and GetProgramDir sit under the two
 * homes XdgDir finds; EnsureDirectory uses DirectoryOf to create missing parents first.
 */
#include "platform/XdgPaths.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string HomeDir()
{
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return home;
  // Without an absolute HOME, the user's password database entry is tried, and then /tmp.
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
    return pw->pw_dir;
  return "/tmp";
}

std::string XdgDir(const char* variable, const char* fallbackBelowHome)
{
  // The XDG rules ignore a relative value.
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/')
    return value;
  return HomeDir() + fallbackBelowHome;
}

}  // namespace

std::string GetConfigHome() { return XdgDir("XDG_CONFIG_HOME", "/.config"); }
std::string GetDataHome() { return XdgDir("XDG_DATA_HOME", "/.local/share"); }

std::string GetProfilePath() { return GetConfigHome() + "/Tallowbridge/Ravenquill.ini"; }
std::string GetProgramDir() { return GetDataHome() + "/Tallowbridge/Ravenquill"; }

std::string GetOlderSettingsPath(const std::string& programFile) { return programFile + ".ini"; }

bool EnsureDirectory(const std::string& path)
{
  if (path.empty())
    return false;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode);
  const std::string parent = DirectoryOf(path);
  // Parents are created first by recursion; the parent != path test ends the climb at "/", whose
  // parent is itself.
  if (!parent.empty() && parent != path && !EnsureDirectory(parent))
    return false;
  if (mkdir(path.c_str(), 0700) == 0)
    return true;
  // Another process may create the folder between the stat and mkdir; EEXIST with a folder present
  // still counts as success.
  return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// For example "/a/b" gives "/a", "/a" gives "/" and "a" gives "".
std::string DirectoryOf(const std::string& path)
{
  const auto slash = path.rfind('/');
  if (slash == std::string::npos)
    return "";
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
}

