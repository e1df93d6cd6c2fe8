#pragma once

#include <cstdlib>
#include <string>

#include "platform/ISecretStore.h"
#include "settings/CProfileWriteBatch.h"
#include "settings/CSettingsField.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"

// Load, save and import of a settings record from its table of fields. A record
// provides SECTION (its profile section) and Fields() (its table, in save order).
// A field kept in the secret store is left to the record on load and save.

namespace SettingsFieldIo {

template <class... Handlers>
struct Overloaded : Handlers...
{
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace SettingsFieldIo

template <class Record>
void LoadSettingsFields(Record& record)
{
  for (const CSettingsField<Record>& field : Record::Fields()) {
    if (field.m_pSecret != nullptr)
      continue;
    const char* section = Record::SECTION;
    std::visit(SettingsFieldIo::Overloaded{
                   [&](std::string Record::*member) {
                     record.*member = GetRegistryString(section, field.m_Key, field.m_Default);
                   },
                   [&](int Record::*member) {
                     record.*member = GetRegistryInt(section, field.m_Key, std::atoi(field.m_Default));
                   },
                   [&](unsigned int Record::*member) {
                     record.*member =
                         static_cast<unsigned int>(GetRegistryInt(section, field.m_Key, std::atoi(field.m_Default)));
                   }},
               field.m_Member);
  }
}

// Every field in one write of the profile; a secret field is written empty.
template <class Record>
bool SaveSettingsFields(const Record& record)
{
  CProfileWriteBatch batch;
  for (const CSettingsField<Record>& field : Record::Fields()) {
    const char* section = Record::SECTION;
    if (field.m_pSecret != nullptr) {
      batch.PutString(section, field.m_Key, "");
      continue;
    }
    std::visit(SettingsFieldIo::Overloaded{
                   [&](std::string Record::*member) { batch.PutString(section, field.m_Key, record.*member); },
                   [&](int Record::*member) { batch.PutInt(section, field.m_Key, record.*member); },
                   [&](unsigned int Record::*member) {
                     batch.PutInt(section, field.m_Key, static_cast<int>(record.*member));
                   }},
               field.m_Member);
  }
  return batch.Commit();
}

// Copies the record's keys from the older settings file at olderPath; a key the
// file lacks is written with the import's default. A secret goes to the secret
// store as it stands in the file (a brace in a password is no escaped line break).
template <class Record>
void ImportSettingsFields(const std::string& olderPath, CProfileWriteBatch& batch, ISecretStore& secrets)
{
  const char* section = Record::SECTION;
  for (const CSettingsField<Record>& field : Record::Fields()) {
    if (field.m_pSecret != nullptr) {
      const std::string secret = GetPrivateProfileString(section, field.m_Key, "", olderPath);
      if (!secret.empty())
        secrets.Store(*field.m_pSecret, secret);
      batch.PutString(section, field.m_Key, "");
    } else if (field.IsString()) {
      batch.PutString(section, field.m_Key, GetIniString(section, field.m_Key, field.ImportDefault(), olderPath));
    } else {
      batch.PutInt(section, field.m_Key, GetIniInt(section, field.m_Key, std::atoi(field.ImportDefault()), olderPath));
    }
  }
}
