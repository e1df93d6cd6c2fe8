#pragma once

#include <cstddef>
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

// Writes all of data to the descriptor; false with the reason when it cannot.
bool WriteWhole(int fd, const std::string& data, std::string& reason);
