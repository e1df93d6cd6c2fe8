#pragma once

#include "CServerProcess.h"

// dnsmasq on 127.0.0.1 answering for the domain "example.test" only, and made the
// name server of MX lookups while it lives:
//   example.test         MX 10 localhost, MX 20 backup.example.test
//   other.test           MX 5 localhost
//   nomx.example.test    an address, no MX
//   nullmx.example.test  MX 0 "." (takes no mail)
//   any other name in example.test does not exist
class CTestNameServer
{
public:
  CTestNameServer();
  ~CTestNameServer();
  bool Started() const { return m_bStarted; }
  int Port() const { return m_Port; }

private:
  bool Start();

  CServerProcess m_Process;
  int m_Port = 0;
  bool m_bStarted = false;
};
