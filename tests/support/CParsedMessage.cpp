/*
 * Hands a message to an outside Python parser and keeps what that parser prints as an ordered list
 * of key and value pairs. Parse writes the text to a temporary file, runs the script on it with
 * its standard output piped back, waits for it, removes the file and splits the output. Get, All
 * and Has then search those pairs front to back, so a key may occur more than once and Get sees
 * the first.
 */
#include "support/CParsedMessage.h"

#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestHome.h"

CParsedMessage CParsedMessage::Parse(const std::string& mime)
{
  CParsedMessage parsed;
  std::string path = (std::filesystem::temp_directory_path() / "rq-message-XXXXXX").string();
  // mkstemp fills in the XXXXXX of the buffer in place, which is why path must be a writable
  // string.
  const int fd = mkstemp(path.data());
  if (fd < 0)
    return parsed;
  close(fd);
  WriteTestFile(path, mime);
  std::string script = std::string(RQ_TEST_SUPPORT_DIR) + "/parse_message.py";
  std::string python = "/usr/bin/python3";
  char* argv[] = {python.data(), script.data(), path.data(), nullptr};
  std::string output;
  int fds[2];
  if (pipe(fds) == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t child = 0;
    const bool started = posix_spawn(&child, python.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its copy of the write end so that read returns end of file once the child
    // exits; with it open the loop below would block forever.
    close(fds[1]);
    char buffer[65536];
    ssize_t n = 0;
    // When the spawn fails nothing is read, output stays empty and Parse returns no entries.
    while (started && (n = read(fds[0], buffer, sizeof buffer)) > 0)
      output.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (started)
      waitpid(child, &status, 0);
  }
  std::filesystem::remove(path);
  std::size_t pos = 0;
  // The output is key, NUL, value, NUL, repeated; a last pair missing its second NUL is dropped.
  // For "a\0b\0c\0" the pair ("a", "b") is kept and "c" ends the loop.
  while (pos < output.size()) {
    const std::size_t keyEnd = output.find('\0', pos);
    const std::size_t valueEnd = keyEnd == std::string::npos ? keyEnd : output.find('\0', keyEnd + 1);
    if (valueEnd == std::string::npos)
      break;
    parsed.m_Entries.emplace_back(output.substr(pos, keyEnd - pos), output.substr(keyEnd + 1, valueEnd - keyEnd - 1));
    pos = valueEnd + 1;
  }
  return parsed;
}

std::string CParsedMessage::Get(const std::string& key) const
{
  for (const auto& [k, v] : m_Entries) {
    if (k == key)
      return v;
  }
  return {};
}

std::vector<std::string> CParsedMessage::All(const std::string& key) const
{
  std::vector<std::string> values;
  for (const auto& [k, v] : m_Entries) {
    if (k == key)
      values.push_back(v);
  }
  return values;
}

bool CParsedMessage::Has(const std::string& key) const
{
  for (const auto& entry : m_Entries) {
    if (entry.first == key)
      return true;
  }
  return false;
}
