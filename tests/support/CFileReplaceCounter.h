#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

// Counts, per file name, how often a file of one folder was put in place by a
// rename (as an atomic write replaces a file) since the counter was made.
class CFileReplaceCounter
{
public:
  explicit CFileReplaceCounter(const std::string& folder) : m_Fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
  {
    // Creations are watched too: the kernel merges an event with the one queued
    // just before it when both are alike, and the new file that each replace
    // creates first keeps two renames to one name apart.
    if (m_Fd < 0 || inotify_add_watch(m_Fd, folder.c_str(), IN_MOVED_TO | IN_CREATE) < 0)
      throw std::runtime_error("cannot watch " + folder);
  }
  ~CFileReplaceCounter() { close(m_Fd); }
  CFileReplaceCounter(const CFileReplaceCounter&) = delete;
  CFileReplaceCounter& operator=(const CFileReplaceCounter&) = delete;

  // The renames so far, by the name they gave; the kernel queues them as they happen.
  const std::map<std::string, int>& Replaced()
  {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t n = read(m_Fd, buffer, sizeof buffer);
      if (n <= 0)
        break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0)
          ++m_Replaced[event->name];
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return m_Replaced;
  }

private:
  int m_Fd;
  std::map<std::string, int> m_Replaced;
};
