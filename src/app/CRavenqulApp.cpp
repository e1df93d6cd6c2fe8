/*
 * Start-up and exit steps of the application object that need no window: installing the secret
 * store, turning the command line into a request, importing and reading settings, checking a
 * project's message file, and announcing the end. InitSecretStore is to run before InitProfile,
 * and ExitInstance writes back the ServerDebug value that InitProfile read.
 */
#include "app/CRavenqulApp.h"

#include <unistd.h>

#include "platform/CLibsecretStore.h"
#include "platform/FileIo.h"
#include "platform/IMessageBox.h"
#include "platform/SessionBus.h"
#include "platform/TextTools.h"
#include "platform/XdgPaths.h"
#include "project/CRavenqulDoc.h"
#include "project/ProjectPaths.h"
#include "settings/CAppSettings.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFieldIo.h"

namespace {

const char* const MSG_MESSAGE_FILE_MISSING =
    "An error occured while attempting to open the message file for the current project.  "
    "Please create a new project.";

// Only these four tokens stop WordsAfter and are left out of a bare path; any other word counts as
// part of a path.
bool IsOption(const std::string& token)
{
  return token == "-exit" || token == "-send" || token == "-merge" || token == "-project";
}

// A path as a file manager may pass it: one pair of enclosing quotes is not part of it.
std::string CleanPath(const std::string& path)
{
  std::string p(TrimWhiteSpace(path));
  // Blanks are trimmed first, so '  "a b" ' gives a b; a lone quote mark stays, since a pair needs
  // at least two characters.
  if (p.size() >= 2 && p.front() == '"' && p.back() == '"')
    p = p.substr(1, p.size() - 2);
  return p;
}

// The words after an option up to the next option: a path with blanks that reached
// us as several arguments is put together again.
std::string WordsAfter(const std::vector<std::string>& args, std::size_t option)
{
  std::string path;
  // Example: from option 0 of {"-send", "My", "Mail.prj", "-exit"} this gives "My Mail.prj"; with
  // nothing after the option it gives "".
  for (std::size_t i = option + 1; i < args.size() && !IsOption(args[i]); ++i)
    path += (path.empty() ? "" : " ") + args[i];
  return CleanPath(path);
}

}  // namespace

CRavenqulApp::CRavenqulApp() = default;

CRavenqulApp::~CRavenqulApp()
{
  // The process-wide store is cleared only while it is still this object's, so no pointer to the
  // freed store remains and a store set by another owner is left alone.
  if (m_pSecretStore != nullptr && &GetSecretStore() == m_pSecretStore.get())
    SetSecretStore(nullptr);
}

void CRavenqulApp::InitSecretStore(IMessageBox& messageBox)
{
  m_pSecretStore = std::make_unique<CFallbackSecretStore>(CLibsecretStore::Connect());
  m_pSecretStore->SetMessageBox(&messageBox);
  m_bKeyring = m_pSecretStore->HasKeyring();
  SetSecretStore(m_pSecretStore.get());
}

CStartupRequest CRavenqulApp::ReadCommandLine(const std::vector<std::string>& args)
{
  // This is the length of the arguments joined by single blanks; four characters or fewer, such as
  // "-h", is taken as no request, and m_bExitAfterSend stays unset.
  std::size_t length = 0;
  for (const auto& arg : args)
    length += arg.size() + (length > 0 ? 1 : 0);
  if (length <= 4)
    return {};

  std::size_t merge = args.size(), send = args.size(), project = args.size();
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-exit")
      m_bExitAfterSend = true;
    else if (args[i] == "-merge" && merge == args.size())
      merge = i;
    else if (args[i] == "-send" && send == args.size())
      send = i;
    else if (args[i] == "-project" && project == args.size())
      project = i;
  }
  // Precedence goes by option, not position: -merge wins over -send, and -send over -project; only
  // the first of each counts.
  if (merge < args.size())
    return {StartupRequestKind::Send, WordsAfter(args, merge)};
  if (send < args.size())
    return {StartupRequestKind::Send, WordsAfter(args, send)};
  if (project < args.size())
    return {StartupRequestKind::Open, WordsAfter(args, project)};

  // When no option named a project, every non-option word is joined into one path, so the blanks
  // of a split path come back.
  std::string path;
  for (const auto& arg : args) {
    if (!IsOption(arg))
      path += (path.empty() ? "" : " ") + arg;
  }
  path = CleanPath(path);
  if (path.empty())
    return {};
  return {StartupRequestKind::ShellOpen, path};
}

void CRavenqulApp::InitProfile(const std::string& programFile)
{
  m_IniPath = GetOlderSettingsPath(programFile);
  m_ProgramDir = GetProgramDir();
  EnsureDirectory(m_ProgramDir);
  const std::string profile = GetRegistryProfilePath();
  const std::string problem = GetPrivateProfileProblem(profile);
  // An unreadable profile blocks both the import and the flag write, so the file keeps what it
  // holds.
  if (!problem.empty()) {
    m_ProfileProblem = "The settings file " + profile + " cannot be read (" + problem + ").";
  } else if (LoadSettingsField(&CAppSettings::m_UseRegistry) != 0 || ImportIniSettings(m_IniPath)) {
    SaveSettingsField(&CAppSettings::m_UseRegistry, 1);
  } else {
    const std::string reason = GetPrivateProfileProblem(m_IniPath);
    m_ImportProblem = "The older settings file " + m_IniPath + " was not imported (" +
                      (reason.empty() ? "the settings could not be written" : reason) +
                      "). It is imported at the next start that can read it.";
  }
  m_ServerDebug = LoadSettingsField(&CAppSettings::m_ServerDebug);
}

bool CRavenqulApp::ValidateProjectFile(const std::string& projectPath, bool showMessage,
                                       IMessageBox& messageBox) const
{
  std::string stored = CRavenqulDoc::StoredMessageFile(projectPath);
  // At most 255 characters of the stored name count; a name of four or fewer characters is taken
  // as none, and the project passes.
  if (stored.size() > 255)
    stored.resize(255);
  if (stored.size() <= 4)
    return true;
  if (IsReadableFile(CompanionPath(projectPath, stored, "msg")))
    return true;
  if (showMessage)
    messageBox.Show(MSG_MESSAGE_FILE_MISSING, MB_OK);
  return false;
}

int CRavenqulApp::ExitInstance()
{
  SaveSettingsField(&CAppSettings::m_ServerDebug, m_ServerDebug);
  BroadcastSessionSignal("RavenquillClosingMessage");
  return 0;
}

std::string GetProgramFilePath()
{
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0)
    return "ravenquill";
  path.resize(static_cast<std::size_t>(n));
  return path;
}
