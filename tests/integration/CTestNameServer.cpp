#include "CTestNameServer.h"

#include "mail/CkMailMan.h"

CTestNameServer::CTestNameServer() : m_Port(FreePort(true))
{
  m_bStarted = m_Process.Start({"/usr/sbin/dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv",
                                "--no-hosts", "--listen-address=127.0.0.1", "--bind-interfaces",
                                "--port=" + std::to_string(m_Port), "--pid-file=", "--local=/example.test/other.test/",
                                "--mx-host=example.test,localhost,10", "--mx-host=example.test,backup.example.test,20",
                                "--mx-host=other.test,localhost,5", "--host-record=nomx.example.test,127.0.0.1",
                                "--mx-host=nullmx.example.test,.,0"},
                               false) &&
               WaitForUdpPort(m_Port, 5000);
  CkMailMan::SetNameServer("127.0.0.1", m_Port);
}

CTestNameServer::~CTestNameServer() { CkMailMan::SetNameServer("", 53); }
