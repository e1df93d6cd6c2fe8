#include "app/ProjectToSend.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ProjectToSendProblem(const std::string& path)
{
  if (path.empty())
    return "No project to send: name its file after -send (ravenquill -send <project.prj> [-exit]).";
  const std::string cannot = "The project \"" + path + "\" cannot be opened: ";
  // Opened without waiting, so that a pipe or a device named by mistake cannot hold
  // the start.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return cannot + std::strerror(errno) + ".";
  struct stat status {};
  const bool bRegular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  close(fd);
  return bRegular ? std::string() : cannot + "it is not a regular file.";
}
