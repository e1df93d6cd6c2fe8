#include "CTestNameServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackSocket.h"
#include "mail/CkMailMan.h"

namespace {
const int ATTEMPTS = 5;
const int CANDIDATES = 100;

// dnsmasq listens on TCP as well, without SO_REUSEADDR: a port that the suite's
// many client connections left in TIME_WAIT is free for UDP and not for it.
bool IsFreeForTcp(int port)
{
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = LoopbackAddress(port);
  const bool bFree = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0)
    close(fd);
  return bFree;
}
}  // namespace

CTestNameServer::CTestNameServer()
{
  // dnsmasq cannot choose its own port. It gets one that was free a moment ago; if
  // another program took it meanwhile, dnsmasq ends at once and another is tried.
  // It says "started" only once it holds its port.
  int attempts = 0;
  for (int candidates = 0; candidates < CANDIDATES && attempts < ATTEMPTS && !m_bStarted; ++candidates) {
    CHeldPort candidate(true);
    m_Port = candidate.Port();
    candidate.Release();
    if (m_Port <= 0 || !IsFreeForTcp(m_Port))
      continue;
    ++attempts;
    m_bStarted = Start();
  }
  CkMailMan::SetNameServer("127.0.0.1", m_Port);
}

bool CTestNameServer::Start()
{
  return m_Process.StartUntil({"/usr/sbin/dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv",
                               "--no-hosts", "--listen-address=127.0.0.1", "--bind-interfaces",
                               "--port=" + std::to_string(m_Port), "--pid-file=", "--log-facility=-",
                               "--local=/example.test/other.test/two.test/same.test/first.test/second.test/xn--bcher-kva.test/",
                               "--mx-host=example.test,localhost,10",
                               "--mx-host=example.test,backup.example.test,20", "--mx-host=other.test,localhost,5",
                               "--host-record=nomx.example.test,127.0.0.1", "--mx-host=nullmx.example.test,.,0",
                               "--mx-host=two.test,mx1.two.test,10", "--mx-host=two.test,mx2.two.test,20",
                               "--mx-host=same.test,a.same.test,10", "--mx-host=same.test,b.same.test,10",
                               "--mx-host=same.test,c.same.test,20", "--mx-host=first.test,mx.first.test,10",
                               "--mx-host=second.test,mx.second.test,10", "--mx-host=xn--bcher-kva.test,mx.first.test,10"},
                              "started,");
}

CTestNameServer::~CTestNameServer() { CkMailMan::SetNameServer("", 53); }
