#pragma once

#include <cstdlib>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/ISecretStore.h"
#include "settings/CProfileWriteBatch.h"
#include "settings/CSettingsField.h"
#include "settings/PrivateProfile.h"
#include "settings/ProfileStore.h"

// Load, save and import of a settings record from its table of fields. A record
// provides SECTION (its profile section) and Fields() (its table, in save order).
// A field kept in the secret store is left to the record on load and save.

namespace SettingsFieldIo {

// The field's value in the profile, or defaultText (as the profile would hold it)
// when the profile lacks the key.
template <class Value, class Record>
Value Read(const CSettingsField<Record>& field, const std::string& defaultText)
{
  if constexpr (std::is_same_v<Value, std::string>)
    return field.m_bText ? GetRegistryText(Record::SECTION, field.m_Key, defaultText)
                         : GetRegistryString(Record::SECTION, field.m_Key, defaultText);
  else
    return static_cast<Value>(GetRegistryInt(Record::SECTION, field.m_Key, std::atoi(defaultText.c_str())));
}

template <class Value, class Record>
void Put(CProfileWriteBatch& batch, const CSettingsField<Record>& field, const Value& value)
{
  if constexpr (std::is_same_v<Value, std::string>) {
    if (field.m_bText)
      batch.PutText(Record::SECTION, field.m_Key, value);
    else
      batch.PutString(Record::SECTION, field.m_Key, value);
  } else {
    batch.PutInt(Record::SECTION, field.m_Key, static_cast<int>(value));
  }
}

template <class Value>
std::string AsDefaultText(const Value& value)
{
  if constexpr (std::is_same_v<Value, std::string>)
    return value;
  else
    return std::to_string(value);
}

}  // namespace SettingsFieldIo

template <class Record>
void LoadSettingsFields(Record& record)
{
  for (const CSettingsField<Record>& field : Record::Fields()) {
    if (field.m_pSecret != nullptr)
      continue;
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(record.*member)>;
          const std::string defaultText =
              field.m_Default != nullptr ? field.m_Default : SettingsFieldIo::AsDefaultText(record.*member);
          record.*member = SettingsFieldIo::Read<Value>(field, defaultText);
        },
        field.m_Member);
  }
}

// Every field in one write of the profile; a secret field is written empty, or
// left as the profile has it with bKeepSecrets (no keyring has taken it).
template <class Record>
bool SaveSettingsFields(const Record& record, bool bKeepSecrets = false)
{
  CProfileWriteBatch batch;
  for (const CSettingsField<Record>& field : Record::Fields()) {
    if (field.m_pSecret != nullptr) {
      if (!bKeepSecrets)
        batch.PutString(Record::SECTION, field.m_Key, "");
    } else {
      std::visit([&](auto member) { SettingsFieldIo::Put(batch, field, record.*member); }, field.m_Member);
    }
  }
  return batch.Commit();
}

// The entry of Record's table for member. Every member asked for here is in its
// record's table; one that is not is a mistake in the program.
template <class Record, class Value>
const CSettingsField<Record>& SettingsFieldOf(Value Record::*member)
{
  for (const CSettingsField<Record>& field : Record::Fields()) {
    const auto* held = std::get_if<Value Record::*>(&field.m_Member);
    if (held != nullptr && *held == member)
      return field;
  }
  std::abort();
}

// One value of a record read on its own, for a caller that needs no more of the
// record (and must not load the rest, such as a password); not for a secret field.
template <class Record, class Value>
Value LoadSettingsField(Value Record::*member)
{
  const CSettingsField<Record>& field = SettingsFieldOf(member);
  return SettingsFieldIo::Read<Value>(field, field.m_Default != nullptr ? field.m_Default : "");
}

// One value of a record written on its own, leaving its other keys as they are.
template <class Record, class Value>
bool SaveSettingsField(Value Record::*member, const std::type_identity_t<Value>& value)
{
  CProfileWriteBatch batch;
  SettingsFieldIo::Put(batch, SettingsFieldOf(member), value);
  return batch.Commit();
}

// Copies the record's keys from the older settings file at olderPath; a key the
// file lacks is written with the import's default. A secret goes to the keyring,
// and a text to the profile, as it stands in the file (a brace in a password or a
// path is no escaped line break). A secret no keyring takes comes along to the
// profile (mode 0600) with the rest of the settings, since the older file is never
// read again: it must not be lost.
template <class Record>
void ImportSettingsFields(const std::string& olderPath, CProfileWriteBatch& batch, ISecretStore& secrets)
{
  const char* section = Record::SECTION;
  for (const CSettingsField<Record>& field : Record::Fields()) {
    if (field.m_pSecret != nullptr) {
      const std::string secret = GetPrivateProfileString(section, field.m_Key, "", olderPath);
      const bool bTaken = secret.empty() || secrets.TakeFromFile(*field.m_pSecret, secret, GetRegistryProfilePath());
      batch.PutText(section, field.m_Key, bTaken ? "" : secret);
    } else if (field.m_bText) {
      batch.PutText(section, field.m_Key,
                    GetPrivateProfileString(section, field.m_Key, field.ImportDefault(), olderPath));
    } else if (field.IsString()) {
      batch.PutString(section, field.m_Key, GetIniString(section, field.m_Key, field.ImportDefault(), olderPath));
    } else {
      batch.PutInt(section, field.m_Key, GetIniInt(section, field.m_Key, std::atoi(field.ImportDefault()), olderPath));
    }
  }
}
