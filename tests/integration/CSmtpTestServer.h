#pragma once

#include <string>
#include <vector>

#include "CServerProcess.h"

// How smtp_test_server.py is started (see the script for the addresses that make
// it fail on purpose).
struct CSmtpServerSetup
{
  std::string m_Tls = "none"; // "none", "starttls", "implicit"
  std::string m_Cert;
  std::string m_Key;
  std::string m_Auth = "none"; // "none", "any", "plain", "login"
  std::string m_User;
  std::string m_Password;
  bool m_bAuthOptional = false; // AUTH offered, not demanded
  bool m_bSilent = false;      // takes connections and never answers
  double m_Delay = 0;          // seconds taken over each message
  std::string m_MaxTls = "1.3"; // the newest TLS version offered: "1.1", "1.2", "1.3"
  bool m_bSmtpUtf8 = true;      // SMTPUTF8 offered
};

// An aiosmtpd server on 127.0.0.1 for one test, writing what it receives to a
// folder of its own.
class CSmtpTestServer
{
public:
  CSmtpTestServer(const std::string& folder, const CSmtpServerSetup& setup = {});

  bool Started() const { return m_Process.Port() > 0; }
  int Port() const { return m_Process.Port(); }
  int MessageCount() const;
  // Message n (from 1): its text, and its sender followed by its recipients.
  std::string Message(int n) const;
  std::vector<std::string> Envelope(int n) const;
  // "auth.log", "helo.log" or "options.log": one line per login attempt, greeting
  // or message.
  std::vector<std::string> Log(const std::string& name) const;

private:
  std::string m_Folder;
  CServerProcess m_Process;
};
