#include "mail/MailAbort.h"

#include <atomic>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

std::atomic<int> g_AbortFd{-1};
std::atomic<bool> g_bAborted{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler needs lock-free atomics");

}  // namespace

void ArmMailAbort()
{
  g_bAborted.store(false);
  int fd = g_AbortFd.load();
  if (fd < 0) {
    // Kept for the life of the process: a handler may still hold its number.
    fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    g_AbortFd.store(fd);
    return;
  }
  std::uint64_t count = 0;
  while (read(fd, &count, sizeof count) > 0) {
  }
}

void AbortMailWaits()
{
  g_bAborted.store(true);
  const int fd = g_AbortFd.load();
  if (fd < 0)
    return;
  const std::uint64_t one = 1;
  // Nothing can be done about a failed write in a signal handler; the flag holds.
  if (write(fd, &one, sizeof one) < 0)
    return;
}

bool IsMailAborted() { return g_bAborted.load(); }

int MailAbortFd() { return g_AbortFd.load(); }
