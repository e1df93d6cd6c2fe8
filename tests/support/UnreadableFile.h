#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TestHome.h"

// Things a user may find in a file's place that cannot be read whole. Each test
// that reads a file puts them there in turn and checks that the file is neither
// taken for an empty one nor written over.
enum class UnreadableKind
{
  Folder,
  Fifo,        // a reader that waited for a writer would hang the test
  TooLarge,    // the content followed by blank lines past the limit
  NoPermission,
};

struct UnreadableCase
{
  const char* m_Name;
  UnreadableKind m_Kind;
};

inline void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.m_Name; }

// Every kind, for INSTANTIATE_TEST_SUITE_P(..., ::testing::ValuesIn(ALL_UNREADABLE), UnreadableCaseName);
// files read without a limit leave out TooLarge (WITHOUT_LIMIT_UNREADABLE).
inline const UnreadableCase ALL_UNREADABLE[] = {{"Folder", UnreadableKind::Folder},
                                                {"Fifo", UnreadableKind::Fifo},
                                                {"NoPermission", UnreadableKind::NoPermission},
                                                {"TooLarge", UnreadableKind::TooLarge}};
inline const UnreadableCase WITHOUT_LIMIT_UNREADABLE[] = {{"Folder", UnreadableKind::Folder},
                                                          {"Fifo", UnreadableKind::Fifo},
                                                          {"NoPermission", UnreadableKind::NoPermission}};

inline std::string UnreadableCaseName(const ::testing::TestParamInfo<UnreadableCase>& testInfo)
{
  return testInfo.param.m_Name;
}

// Puts the kind of thing at path, with content where it is a file. False when it
// cannot be made here: a file without read permission is readable to root, which the
// tests may run as.
inline bool MakeUnreadable(const std::string& path, UnreadableKind kind, const std::string& content,
                           std::size_t limit = 0)
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::remove_all(path);
  switch (kind) {
  case UnreadableKind::Folder:
    return std::filesystem::create_directory(path);
  case UnreadableKind::Fifo:
    return mkfifo(path.c_str(), 0600) == 0;
  case UnreadableKind::TooLarge: {
    std::string bytes = content;
    while (bytes.size() <= limit)
      bytes += "\r\n";
    WriteTestFile(path, bytes);
    return true;
  }
  case UnreadableKind::NoPermission:
    if (geteuid() == 0)
      return false;
    WriteTestFile(path, content);
    return chmod(path.c_str(), 0) == 0;
  }
  return false;
}

// What is at path: its kind, mode and bytes, to see that nothing was written over it.
inline std::string DescribeFile(const std::string& path)
{
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0)
    return "nothing";
  const std::string mode = std::to_string(st.st_mode);
  if (!S_ISREG(st.st_mode))
    return "not a regular file, mode " + mode;
  if ((st.st_mode & S_IRUSR) == 0)
    return "unreadable, size " + std::to_string(st.st_size) + ", mode " + mode;
  return "mode " + mode + ": " + ReadTestFile(path);
}
