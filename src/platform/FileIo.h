#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// Whole-file reads and crash-safe writes.

// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);

// Reads the whole file when it is a regular file; false for anything else (a folder,
// a device, a pipe, which could also make the read wait) and for a file that cannot
// be read.
bool ReadRegularFile(const std::string& path, std::string& contents);

// Writes the data to a new file beside path and renames it over path, so that a
// crash or a full disk leaves either the old file or the new one, never half of one.
// An existing regular file keeps its permission bits; a new file, or one that
// replaces a symbolic link or anything else, gets newFileMode. A regular file that
// holds the data already is only synced. The new file is a CTemporaryFile until
// the rename. False, with errno telling why, when the file could not be written.
bool WriteFileAtomically(const std::string& path, std::string_view data, mode_t newFileMode = 0600);

// True when a file at path can be written by WriteFileAtomically: its folder exists
// and may be written to. False with errno telling why.
bool CanReplaceFile(const std::string& path);

// True when path names a regular file that can be opened for reading.
bool IsReadableFile(const std::string& path);
