/*
 * Checks that a database file is regular before a reader touches it and turns each refusal into a
 * CDaoException built as: what, the quoted path, then the reason in parentheses.
 */
#include "lists/database/DatabaseFile.h"

#include <fcntl.h>
#include <unistd.h>

#include "lists/database/CDaoException.h"
#include "platform/RegularFile.h"

namespace {

CDaoException CannotOpen(const std::string& what, const std::string& path, const std::string& reason)
{
  return CDaoException(what + " \"" + path + "\" cannot be opened (" + reason + ").");
}

}  // namespace

void RequireRegularFile(const std::string& what, const std::string& path)
{
  std::string reason;
  if (!CheckRegularFile(path, reason))
    throw CannotOpen(what, path, reason);
}

FilePtr OpenRegularStream(const std::string& what, const std::string& path)
{
  std::string reason;
  const int fd = OpenRegularFile(path, O_RDONLY, reason);
  if (fd < 0)
    throw CannotOpen(what, path, reason);
  FilePtr stream(fdopen(fd, "rb"));
  // When fdopen fails the descriptor is still open and is closed here; on success the stream owns
  // it and fclose closes both.
  if (!stream) {
    close(fd);
    throw CannotOpen(what, path, "out of memory");
  }
  return stream;
}
