#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/RegularFile.h"

class CKeptFile;

// The status helper file keeps a project's record status bytes between sessions:
// always MAX_RECORDS bytes, byte i for record slot i, no header. A write that fails
// gives the reason in the system's words.

// Writes the whole table through a new file renamed over the old one.
bool WriteStatusHelperFile(const std::string& path, const std::vector<std::uint8_t>& statusBytes,
                           std::string& reason);

// Rewrites one byte of an existing regular file in place, never through a symbolic
// link, on the descriptor file keeps for path. The byte is handed to the system
// before the call returns, so a crash of the program right after it cannot lose it.
bool UpdateStatusHelperByte(CKeptFile& file, const std::string& path, int index, std::uint8_t value,
                            std::string& reason);

// Reads the file's bytes over the first entries of the table (at most its size);
// entries beyond a short file keep their values. Missing, with the table untouched,
// when there is no file; Unreadable, with the table untouched and the reason, when
// it is there but cannot be read (no permission, no regular file).
FilePresence ReadStatusHelperFile(const std::string& path, std::vector<std::uint8_t>& statusBytes,
                                  std::string& reason);
