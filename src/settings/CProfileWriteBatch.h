#pragma once

#include <string>
#include <vector>

#include "settings/PrivateProfile.h"

// The writes of one save, made with one replace of the file (a new file, synced and
// renamed over the old one) where a write of its own rewrites and syncs the whole
// file for every key.
//
// Nothing reaches the file before Commit. A batch dropped without Commit writes
// nothing: a save that fails half-way leaves the file as it was.
class CProfileWriteBatch
{
public:
  // Writes to the user's profile.
  CProfileWriteBatch() = default;
  // Writes to the private-profile file at path.
  explicit CProfileWriteBatch(std::string path);

  // A string as PutRegistryString and PutIniString store it: cut to the buffer,
  // line breaks escaped.
  void PutString(const std::string& section, const std::string& key, const std::string& value);
  // A string whose braces are text (a path, a connection string): cut to the buffer,
  // nothing escaped.
  void PutText(const std::string& section, const std::string& key, const std::string& value);
  void PutInt(const std::string& section, const std::string& key, int value);

  // Makes the writes collected so far, in their order, and forgets them; false when
  // the file could not be written.
  [[nodiscard]] bool Commit();

private:
  std::string m_Path;  // empty: the user's profile
  std::vector<CProfileWrite> m_Writes;
};
