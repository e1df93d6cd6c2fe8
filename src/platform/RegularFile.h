#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <sys/types.h>

// Files the project reads and writes beside itself or that the user names (lists,
// tables, the message file, the status files) are opened only when they are regular
// files: a named pipe would make the program wait for a writer, and a device
// (/dev/zero, /dev/full, even behind a symbolic link) is never read or written as if
// it were the file. A reason says why a file could not be opened, in the system's
// words ("Permission denied", "Is a directory"), for a message that names the file.

// Opens path with the given open(2) flags (O_CREAT allowed, with mode) only when it
// is a regular file or, with O_CREAT, absent. With O_NOFOLLOW a symbolic link is
// refused ("Is a symbolic link"), wherever it points: files the program writes
// beside a project are written only as themselves. Returns the descriptor
// (close-on-exec), or -1 with the reason.
int OpenRegularFile(const std::string& path, int flags, std::string& reason, mode_t mode = 0600);

// True when path is a regular file that can be opened for reading; else the reason.
// For libraries that open a file by its name.
bool CheckRegularFile(const std::string& path, std::string& reason);

// Reads at most maxBytes from the start of a regular file. bWhole tells whether that
// was the whole file. False, with the reason, when it cannot be opened or read.
// openFlags may add O_NOFOLLOW.
bool ReadRegularFilePrefix(const std::string& path, std::size_t maxBytes, std::string& bytes, bool& bWhole,
                           std::string& reason, int openFlags = 0);

// What ReadFileIfPresent found.
enum class FilePresence
{
  Missing,     // nothing at the path: the one case a reader may take for an empty file
  Read,        // the whole file was read
  Unreadable,  // something is there that cannot be read whole; the reason says why
};

// No limit for ReadFileIfPresent.
constexpr std::size_t NO_SIZE_LIMIT = std::numeric_limits<std::size_t>::max() - 1;

// True when the two paths are one name, or name one file that is there.
bool IsSameFile(const std::string& path, const std::string& other);

// True when nothing at all is at path, not even a symbolic link to nothing.
bool NothingAt(const std::string& path);

// Reads the whole regular file at path. A file that is there but cannot be read
// whole (no permission, a folder, a pipe or device, a symbolic link to nothing, more
// than maxBytes) is never taken for an empty one: a program that went on with
// nothing would write its defaults over the user's data.
FilePresence ReadFileIfPresent(const std::string& path, std::size_t maxBytes, std::string& bytes,
                               std::string& reason);

// The reason ReadFileIfPresent gives for a file over maxBytes.
std::string TooLargeReason(std::size_t maxBytes);

// Writes all of data to the descriptor; false with the reason when it cannot.
bool WriteWhole(int fd, const std::string& data, std::string& reason);
