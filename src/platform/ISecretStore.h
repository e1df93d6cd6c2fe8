#pragma once

#include <optional>
#include <string>

// Where passwords live instead of the profile or a project file.
struct CSecretKey
{
  std::string m_Setting;      // "MailServerConfiguration/Password", "ODBCPassword"
  std::string m_ProjectFile;  // the project a secret belongs to; empty for user settings

  bool operator==(const CSecretKey&) const = default;
};

class ISecretStore
{
public:
  virtual ~ISecretStore() = default;
  // Keeps the secret; false when it could only be kept for this session.
  virtual bool Store(const CSecretKey& key, const std::string& secret) = 0;
  virtual std::optional<std::string> Lookup(const CSecretKey& key) = 0;
  virtual bool Remove(const CSecretKey& key) = 0;
  // A secret a person wrote into a file (the profile, a project, an older settings
  // file): true once a store that outlasts this session keeps it, and only then
  // may the file let it go. False leaves it where it is, to be read from there on
  // every run; a store that can tell the user says once where it stays. A store
  // keeps nothing beyond the session unless it says so here.
  virtual bool TakeFromFile(const CSecretKey& /*key*/, const std::string& /*secret*/, const std::string& /*file*/)
  {
    return false;
  }
};

// The store every part of the program uses, unless a store is passed in. Until one
// is set it is a store that keeps secrets in memory for the session only.
//
// Threads: stores are not locked. The user-interface (main) thread alone uses them,
// as it alone uses the profile; a delivery worker thread never touches either (it
// uses only a mail sender configured, password included, before it starts).
ISecretStore& GetSecretStore();
void SetSecretStore(ISecretStore* store);
