/*
 * Starts smtp_test_server.py with arguments built from a CSmtpServerSetup and reads back what it
 * wrote. The script's port comes through CServerProcess::StartReportingPort. Messages are read as
 * numbered files in the folder, msg-<n>.eml for the text and msg-<n>.env for the envelope, both
 * counted from 1.
 */
#include "CSmtpTestServer.h"

#include <filesystem>
#include <sstream>

#include "support/TestHome.h"

namespace {

std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  // "a\nb\n" gives {"a", "b"}: a final newline adds no empty element.
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

}

CSmtpTestServer::CSmtpTestServer(const std::string& folder, const CSmtpServerSetup& setup) : m_Folder(folder)
{
  std::filesystem::create_directories(folder);
  // --tls and --auth are always passed; every other option is added only when the setup differs
  // from its default.
  std::vector<std::string> argv = {"/usr/bin/python3", std::string(RQ_INTEGRATION_DIR) + "/smtp_test_server.py",
                                   "--out", folder, "--tls", setup.m_Tls, "--auth", setup.m_Auth};
  if (!setup.m_Cert.empty())
    argv.insert(argv.end(), {"--cert", setup.m_Cert, "--key", setup.m_Key});
  if (setup.m_Auth != "none")
    argv.insert(argv.end(), {"--user", setup.m_User, "--password", setup.m_Password});
  if (setup.m_bAuthOptional)
    argv.push_back("--auth-optional");
  if (setup.m_bSilent)
    argv.push_back("--silent");
  if (!setup.m_bSmtpUtf8)
    argv.push_back("--no-smtputf8");
  if (setup.m_MaxTls != "1.3")
    argv.insert(argv.end(), {"--max-tls", setup.m_MaxTls});
  if (setup.m_Delay > 0)
    argv.insert(argv.end(), {"--delay", std::to_string(setup.m_Delay)});
  // The result is not kept; Started() tells success by a port above 0.
  m_Process.StartReportingPort(argv);
}

int CSmtpTestServer::MessageCount() const
{
  int count = 0;
  // Counts files from msg-1 upward and stops at the first gap: with msg-1, msg-2 and msg-4
  // present, the count is 2.
  while (std::filesystem::exists(m_Folder + "/msg-" + std::to_string(count + 1) + ".eml"))
    ++count;
  return count;
}

std::string CSmtpTestServer::Message(int n) const
{
  return ReadTestFile(m_Folder + "/msg-" + std::to_string(n) + ".eml");
}

std::vector<std::string> CSmtpTestServer::Envelope(int n) const
{
  return Lines(ReadTestFile(m_Folder + "/msg-" + std::to_string(n) + ".env"));
}

std::vector<std::string> CSmtpTestServer::Log(const std::string& name) const
{
  return Lines(ReadTestFile(m_Folder + "/" + name));
}
