#include "mail/MailFiles.h"

#include <sys/stat.h>

std::string ResolveMailPath(const std::string& baseFolder, const std::string& path)
{
  if (baseFolder.empty() || path.empty() || path[0] == '/')
    return path;
  if (baseFolder.back() == '/')
    return baseFolder + path;
  return baseFolder + "/" + path;
}

bool RegularFileId(const std::string& path, unsigned long long& device, unsigned long long& inode)
{
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  device = st.st_dev;
  inode = st.st_ino;
  return true;
}

std::string BaseName(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
