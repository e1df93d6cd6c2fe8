#pragma once

// A TCP port on 127.0.0.1 that takes connections and never says a word, so that a
// message stays on its way for as long as a test needs. Release lets it go: the
// waiting connections are reset and new ones refused.
class CSilentPort
{
public:
  CSilentPort();
  ~CSilentPort();
  CSilentPort(const CSilentPort&) = delete;
  CSilentPort& operator=(const CSilentPort&) = delete;
  int Port() const { return m_Port; }
  void Release();

private:
  int m_ListenFd = -1;
  int m_Port = 0;
};
