#pragma once

#include <string>

class ISecretStore;

// The one way the program reads and writes named settings: the user's profile (the
// registry of the Windows program, here one INI file per user) and private-profile
// files named by the caller (project files, the older settings file).
//
// String values hold at most PROFILE_BUFFER_SIZE - 1 bytes; longer ones are cut at
// a character boundary. Line breaks are escaped so that a multi-line text fits one
// value: a line feed is stored as '{' and a carriage return as '}', and on reading
// every '{' and '}' becomes a line break again (also braces a user typed).
//
// Each Put writes its file at once. To change several keys of one file, collect
// them in a CProfileWriteBatch, which writes the file once.
//
// Threads: the user-interface (main) thread alone reads and writes settings (see
// PrivateProfile.h); a delivery worker thread never calls these functions.

constexpr std::size_t PROFILE_BUFFER_SIZE = 2000;

int GetRegistryInt(const std::string& section, const std::string& key, int defaultValue);
bool PutRegistryInt(const std::string& section, const std::string& key, int value);
std::string GetRegistryString(const std::string& section, const std::string& key,
                              const std::string& defaultValue);
bool PutRegistryString(const std::string& section, const std::string& key, const std::string& value);
// A text whose braces are part of it (a path), as CProfileWriteBatch::PutText wrote
// it: cut to the buffer, nothing unescaped.
std::string GetRegistryText(const std::string& section, const std::string& key, const std::string& defaultValue);

int GetIniInt(const std::string& section, const std::string& key, int defaultValue, const std::string& path);
bool PutIniInt(const std::string& section, const std::string& key, int value, const std::string& path);
std::string GetIniString(const std::string& section, const std::string& key, const std::string& defaultValue,
                         const std::string& path);
bool PutIniString(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& path);

// Copies the settings of an older settings file into the user's profile, once per
// user (the caller keeps "Settings"/"UseRegistry"), in one write of the profile. A
// missing file copies nothing. A password found there goes to the secret store
// (the program's, or secrets) when a keyring takes it, else into the profile (mode
// 0600), since the older file is not read again. false when the file is there but
// cannot be read whole, or when the profile could not be written.
bool ImportIniSettings(std::string path);
bool ImportIniSettings(const std::string& path, ISecretStore& secrets);

// The user's profile file; by default the per-user file under the configuration home.
std::string GetRegistryProfilePath();
// Points the profile elsewhere (empty: back to the default).
void SetRegistryProfilePath(const std::string& path);

// The escaping on its own, for callers that store texts elsewhere.
std::string EscapeLineBreaks(std::string value);
std::string UnescapeLineBreaks(std::string value);
