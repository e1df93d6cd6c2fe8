/*
 * Maps the registry-style and named-INI settings calls onto the private-profile functions. String
 * reads are cut to the buffer size, and all but GetRegistryText turn braces back into line breaks.
 * Each Put writes one key through its own CProfileWriteBatch, committed at once. The profile path
 * lives in one file-local string, and an empty value falls back to GetProfilePath.
 */
#include "settings/ProfileStore.h"

#include "platform/TextEncoding.h"
#include "platform/XdgPaths.h"
#include "settings/CProfileWriteBatch.h"
#include "settings/PrivateProfile.h"

namespace {

// Empty means the default profile; it is set only through SetRegistryProfilePath.
std::string g_RegistryProfilePath;

std::string FitBuffer(const std::string& value)
{
  // Keeps at most PROFILE_BUFFER_SIZE - 1 = 1999 bytes, cut by CutUtf8 so that no character is
  // split.
  return std::string(CutUtf8(value, PROFILE_BUFFER_SIZE - 1));
}

}  // namespace

std::string GetRegistryProfilePath()
{
  return g_RegistryProfilePath.empty() ? GetProfilePath() : g_RegistryProfilePath;
}

void SetRegistryProfilePath(const std::string& path) { g_RegistryProfilePath = path; }

std::string EscapeLineBreaks(std::string value)
{
  // Replaces byte for byte, so the length never changes: "a\r\nb" becomes "a}{b".
  for (char& c : value) {
    if (c == '\n')
      c = '{';
    else if (c == '\r')
      c = '}';
  }
  return value;
}

std::string UnescapeLineBreaks(std::string value)
{
  for (char& c : value) {
    if (c == '{')
      c = '\n';
    else if (c == '}')
      c = '\r';
  }
  return value;
}

int GetRegistryInt(const std::string& section, const std::string& key, int defaultValue)
{
  return GetPrivateProfileInt(section, key, defaultValue, GetRegistryProfilePath());
}

bool PutRegistryInt(const std::string& section, const std::string& key, int value)
{
  // With no path the batch writes the user's profile; Commit's result tells whether the file was
  // written.
  CProfileWriteBatch batch;
  batch.PutInt(section, key, value);
  return batch.Commit();
}

std::string GetRegistryText(const std::string& section, const std::string& key, const std::string& defaultValue)
{
  return FitBuffer(GetPrivateProfileString(section, key, defaultValue, GetRegistryProfilePath()));
}

std::string GetRegistryString(const std::string& section, const std::string& key, const std::string& defaultValue)
{
  // Cut first, then unescaped; unescaping keeps the length, so the 1999-byte limit still holds.
  return UnescapeLineBreaks(GetRegistryText(section, key, defaultValue));
}

bool PutRegistryString(const std::string& section, const std::string& key, const std::string& value)
{
  CProfileWriteBatch batch;
  batch.PutString(section, key, value);
  return batch.Commit();
}

int GetIniInt(const std::string& section, const std::string& key, int defaultValue, const std::string& path)
{
  return GetPrivateProfileInt(section, key, defaultValue, path);
}

bool PutIniInt(const std::string& section, const std::string& key, int value, const std::string& path)
{
  CProfileWriteBatch batch(path);
  batch.PutInt(section, key, value);
  return batch.Commit();
}

std::string GetIniString(const std::string& section, const std::string& key, const std::string& defaultValue,
                         const std::string& path)
{
  return UnescapeLineBreaks(FitBuffer(GetPrivateProfileString(section, key, defaultValue, path)));
}

bool PutIniString(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& path)
{
  CProfileWriteBatch batch(path);
  batch.PutString(section, key, value);
  return batch.Commit();
}
