#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The private-profile functions of Windows over INI files on disk: a missing file,
// section or key reads as the caller's default; a write rewrites the whole file
// through a new file renamed over the old one. A file that is not valid UTF-8 is
// read as Windows-1252. Existing files are cached and re-read when they change on disk.
//
// A file that is there but cannot be read whole (no permission, a folder, a pipe,
// larger than MAX_PRIVATE_PROFILE_BYTES) reads as the defaults, and no write goes to
// it: GetPrivateProfileProblem tells why, for the caller to stop what needs the file.
//
// Threads: the cache is not locked. It belongs to the user-interface (main) thread,
// which makes every read and write of the profile and of project files; a delivery
// worker thread never calls these functions (it uses only a mail sender configured
// before it starts).

// Profiles and project files hold a few short values; anything far larger is not one.
constexpr std::size_t MAX_PRIVATE_PROFILE_BYTES = 4 * 1024 * 1024;

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& path);
// The decimal number at the start of the value (blanks and a sign allowed, "0x" for
// hexadecimal); a key whose value is no number reads as 0.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& path);
// Creates the file (mode 0600) when it does not exist; its folder must exist. false
// for a file that cannot be read whole, which is left as it is.
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path);

struct CProfileWrite
{
  std::string m_Section;
  std::string m_Key;
  std::string m_Value;
};

// Makes the writes, in their order, with one replace of the file: the file is
// rewritten and synced once, however many keys change, and not at all when they
// change nothing.
bool WritePrivateProfileStrings(const std::vector<CProfileWrite>& writes, const std::string& path);

// Why the file at path cannot be read whole ("Permission denied"); empty when it
// can, or when nothing is there.
std::string GetPrivateProfileProblem(const std::string& path);

// How many files the cache holds.
std::size_t CountCachedPrivateProfiles();
