#include "CTestPop3Server.h"

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <pwd.h>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "support/TestHome.h"

namespace {

const uid_t NOBODY = 65534;
const int ATTEMPTS = 5;
const int LOG_WAIT_SECONDS = 30;

std::string UserName(uid_t uid)
{
  const passwd* entry = getpwuid(uid);
  return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

}

CTestPop3Server::CTestPop3Server(const std::string& cert, const std::string& key)
{
  namespace fs = std::filesystem;
  // Not inside the test's home, which only its owner may enter: dovecot's own
  // processes read these files as other users.
  std::string pattern = (fs::temp_directory_path() / "rq-dovecot-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    return;
  m_Folder = pattern;
  const std::string& folder = m_Folder;
  for (const char* sub : {"", "/run", "/state", "/home"}) {
    fs::create_directories(folder + sub);
    fs::permissions(folder + sub, fs::perms(0755));
  }
  const bool root = getuid() == 0;
  const uid_t mailUid = root ? NOBODY : getuid();
  const gid_t mailGid = root ? NOBODY : getgid();
  if (root && chown((folder + "/home").c_str(), mailUid, mailGid) != 0)
    return;
  WriteTestFile(folder + "/passwd", "ann:{PLAIN}right horse\n");

  // dovecot cannot choose its own port. It gets one that was free a moment ago; if
  // another program took it meanwhile, dovecot ends at once and another is tried.
  // It says "starting up" only once it listens.
  for (int attempt = 0; attempt < ATTEMPTS && !m_bStarted; ++attempt) {
    CHeldPort candidate(false);
    CHeldPort tlsCandidate(false);
    m_Port = candidate.Port();
    m_TlsPort = cert.empty() ? 0 : tlsCandidate.Port();
    candidate.Release();
    tlsCandidate.Release();
    WriteConfig(cert, key, mailUid, mailGid);
    m_bStarted = m_Port > 0 && m_Process.StartUntil({"/usr/sbin/dovecot", "-F", "-c", folder + "/dovecot.conf"},
                                                     "starting up", folder + "/dovecot.log");
  }
}

void CTestPop3Server::WriteConfig(const std::string& cert, const std::string& key, uid_t mailUid, gid_t mailGid)
{
  const std::string& folder = m_Folder;
  const bool root = getuid() == 0;
  std::ostringstream conf;
  conf << "base_dir = " << folder << "/run\n"
       << "state_dir = " << folder << "/state\n"
       << "log_path = " << folder << "/dovecot.log\n"
       << "protocols = pop3\n"
       << "listen = 127.0.0.1\n"
       << "disable_plaintext_auth = no\n"
       << "mail_location = maildir:~/Maildir\n"
       << "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN " << folder << "/passwd\n}\n"
       << "userdb {\n  driver = static\n  args = uid=" << mailUid << " gid=" << mailGid << " home=" << folder
       << "/home/%u\n}\n"
       << "service pop3-login {\n  inet_listener pop3 {\n    port = " << m_Port
       << "\n  }\n  inet_listener pop3s {\n    port = " << m_TlsPort << "\n  }\n}\n";
  if (cert.empty())
    conf << "ssl = no\n";
  else
    conf << "ssl = yes\nssl_cert = <" << cert << "\nssl_key = <" << key << "\n";
  if (!root)
    conf << "default_login_user = " << UserName(getuid()) << "\ndefault_internal_user = " << UserName(getuid()) << "\n";
  WriteTestFile(folder + "/dovecot.conf", conf.str());
  // The log of an attempt that failed must not make the next one look started.
  std::remove((folder + "/dovecot.log").c_str());
}

CTestPop3Server::~CTestPop3Server()
{
  m_Process.Stop();
  std::error_code ignored;
  if (!m_Folder.empty())
    std::filesystem::remove_all(m_Folder, ignored);
}

std::string CTestPop3Server::LogLinesWith(const std::string& text, int endedConnections) const
{
  // Every connection ends with one "Disconnected" line: the login process's for one
  // that never logged in, the mail process's for one that did.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(LOG_WAIT_SECONDS);
  for (;;) {
    std::istringstream log(ReadTestFile(m_Folder + "/dovecot.log"));
    std::string lines;
    int ended = 0;
    for (std::string line; std::getline(log, line) && !log.eof();) {
      if (line.find(text) != std::string::npos)
        lines += line + "\n";
      ended += line.find(": Disconnected") != std::string::npos ? 1 : 0;
    }
    if (ended >= endedConnections || std::chrono::steady_clock::now() > deadline)
      return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
