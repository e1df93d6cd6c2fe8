#pragma once

#include "CServerProcess.h"

// dnsmasq on 127.0.0.1 answering for a few test domains only, and made the
// name server of MX lookups while it lives:
//   example.test         MX 10 localhost, MX 20 backup.example.test
//   other.test           MX 5 localhost
//   nomx.example.test    an address, no MX
//   nullmx.example.test  MX 0 "." (takes no mail)
//   two.test             MX 10 mx1.two.test, MX 20 mx2.two.test
//   same.test            MX 10 a.same.test, MX 10 b.same.test, MX 20 c.same.test
//   first.test           MX 10 mx.first.test
//   second.test          MX 10 mx.second.test
//   bücher.test          MX 10 mx.first.test (as xn--bcher-kva.test)
//   any other name in these domains does not exist (the tests give the
//   exchangers' names addresses of their own with CkMailMan::SetTestHost)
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
