#pragma once

#include <string>
#include <sys/types.h>

#include "CServerProcess.h"

// dovecot's POP3 server on 127.0.0.1, configured in a temporary folder, with one
// account ("ann", password "right horse") and, with the given certificate, STLS
// on Port() and implicit TLS on TlsPort() (none: no TLS at all). As root its mail processes run as "nobody"; as any other
// user everything runs as that user.
class CTestPop3Server
{
public:
  CTestPop3Server(const std::string& cert, const std::string& key);
  ~CTestPop3Server();
  CTestPop3Server(const CTestPop3Server&) = delete;
  CTestPop3Server& operator=(const CTestPop3Server&) = delete;
  bool Started() const { return m_bStarted; }
  int Port() const { return m_Port; }
  int TlsPort() const { return m_TlsPort; }
  // Lines of dovecot's log that hold the text, once the log tells of as many ended
  // connections as given (or, failing that, after a deadline). dovecot writes its
  // log in processes of its own, after the client has gone on: a line read at once
  // may not be there yet.
  std::string LogLinesWith(const std::string& text, int endedConnections) const;

private:
  void WriteConfig(const std::string& cert, const std::string& key, uid_t mailUid, gid_t mailGid);

  std::string m_Folder;
  CServerProcess m_Process;
  int m_Port = 0;
  int m_TlsPort = 0;
  bool m_bStarted = false;
};
