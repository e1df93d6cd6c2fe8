#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"

// What the targets that reach the document or the file system share.

// A target's own check: a failed one is a finding, as a crash is. It names the
// line of the check that failed.
inline void Check(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
  if (!condition) {
    std::fprintf(stderr, "check failed at %s:%d\n", file, line);
    std::abort();
  }
}

// Answers every box with its default, as a run without a display does.
class CSilentMessageBox : public IMessageBox
{
public:
  int Show(const std::string&, unsigned) override { return IDOK; }
};

// A home of the target's own (the document reads and writes the user's profile),
// removed when the program ends, in memory where the system has a folder for that:
// files are written and synced there at every input. Returns the folder.
inline const char* FuzzHome()
{
  // Plain bytes, which no destructor takes away before the removal at exit.
  static char folder[] = "/dev/shm/rq-fuzz-XXXXXX";
  static const bool made = [] {
    if (mkdtemp(folder) == nullptr && mkdtemp(std::strcpy(folder, "/tmp/rq-fuzz-XXXXXX")) == nullptr)
      std::abort();
    setenv("XDG_CONFIG_HOME", folder, 1);
    setenv("XDG_DATA_HOME", folder, 1);
    std::atexit([] { std::filesystem::remove_all(folder); });
    return true;
  }();
  (void)made;
  return folder;
}

// The document of a target, made once, after its home: it reads the profile.
inline CRavenqulDoc& FuzzDocument()
{
  FuzzHome();
  static CSilentMessageBox box;
  static CRavenqulDoc doc(box);
  return doc;
}

// A regular file in memory that readers open by its path; the descriptor keeps it.
inline std::string MemoryFilePath(const char* name, int& fd)
{
  fd = memfd_create(name, 0);
  if (fd < 0)
    std::abort();
  return "/proc/self/fd/" + std::to_string(fd);
}

// Makes the file hold exactly the bytes.
inline void Refill(int fd, const void* data, std::size_t size)
{
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
}
