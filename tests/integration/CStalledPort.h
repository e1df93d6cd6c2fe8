#pragma once

#include <vector>

// A TCP port on 127.0.0.1 that neither takes nor refuses a connection: it listens
// with its queue already full, so the system drops every new attempt and a client
// waits without an answer, as with a host that is down.
class CStalledPort
{
public:
  CStalledPort();
  ~CStalledPort();
  CStalledPort(const CStalledPort&) = delete;
  CStalledPort& operator=(const CStalledPort&) = delete;
  int Port() const { return m_Port; }

private:
  int m_ListenFd = -1;
  int m_Port = 0;
  std::vector<int> m_Fillers;
};
