#include "CTestNameServer.h"

#include "mail/CkMailMan.h"

CTestNameServer::CTestNameServer()
{
  // The free port may be taken by another test before dnsmasq binds it; dnsmasq then
  // ends at once, and another port is tried. A busy machine may be slow to start it.
  for (int attempt = 0; attempt < 3 && !m_bStarted; ++attempt) {
    m_Process.Stop();
    m_Port = FreePort(true);
    m_bStarted = Start() && WaitForUdpPort(m_Port, 20000) && !m_Process.HasEnded();
  }
  CkMailMan::SetNameServer("127.0.0.1", m_Port);
}

bool CTestNameServer::Start()
{
  return m_Process.Start({"/usr/sbin/dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv",
                                "--no-hosts", "--listen-address=127.0.0.1", "--bind-interfaces",
                                "--port=" + std::to_string(m_Port), "--pid-file=", "--local=/example.test/other.test/",
                                "--mx-host=example.test,localhost,10", "--mx-host=example.test,backup.example.test,20",
                                "--mx-host=other.test,localhost,5", "--host-record=nomx.example.test,127.0.0.1",
                                "--mx-host=nullmx.example.test,.,0"},
                               false);
}

CTestNameServer::~CTestNameServer() { CkMailMan::SetNameServer("", 53); }
