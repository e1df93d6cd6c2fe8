#include "platform/CLibsecretStore.h"

#include <libsecret/secret.h>

#include "platform/SessionBus.h"

namespace {

const char* const APPLICATION = "Ravenquill";

// One schema for the user's own settings and one for secrets that belong to a
// project file: a lookup of one kind can then never match a secret of the other,
// even when a project's path is empty.
const SecretSchema* SchemaFor(const CSecretKey& key)
{
  static SecretSchema* const settingSchema =
      secret_schema_new("com.tallowbridge.Ravenquill.Setting", SECRET_SCHEMA_NONE, "application",
                        SECRET_SCHEMA_ATTRIBUTE_STRING, "setting", SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr);
  static SecretSchema* const projectSchema = secret_schema_new(
      "com.tallowbridge.Ravenquill.ProjectSetting", SECRET_SCHEMA_NONE, "application", SECRET_SCHEMA_ATTRIBUTE_STRING,
      "setting", SECRET_SCHEMA_ATTRIBUTE_STRING, "project", SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr);
  return key.m_ProjectFile.empty() ? settingSchema : projectSchema;
}

// The attributes point into key, which must outlive the table.
GHashTable* NewAttributes(const CSecretKey& key)
{
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("application"), const_cast<char*>(APPLICATION));
  g_hash_table_insert(attributes, const_cast<char*>("setting"), const_cast<char*>(key.m_Setting.c_str()));
  if (!key.m_ProjectFile.empty())
    g_hash_table_insert(attributes, const_cast<char*>("project"), const_cast<char*>(key.m_ProjectFile.c_str()));
  return attributes;
}

std::string LabelFor(const CSecretKey& key)
{
  std::string what = key.m_Setting;
  if (key.m_Setting == "MailServerConfiguration/Password")
    what = "mail server password";
  else if (key.m_Setting == "ODBCPassword")
    what = "ODBC data source password";
  std::string label = std::string(APPLICATION) + " " + what;
  if (!key.m_ProjectFile.empty())
    label += " for " + key.m_ProjectFile;
  return label;
}

// A keyring that the user locked (or that the login did not unlock) is unlocked
// before a change; the Secret Service asks the user for the keyring's password.
void UnlockDefaultCollection(SecretService* service)
{
  GError* error = nullptr;
  SecretCollection* collection =
      secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  g_clear_error(&error);
  if (collection == nullptr)
    return;
  if (secret_collection_get_locked(collection) == TRUE) {
    GList* objects = g_list_append(nullptr, collection);
    secret_service_unlock_sync(service, objects, nullptr, nullptr, &error);
    g_clear_error(&error);
    g_list_free(objects);
  }
  g_object_unref(collection);
}

}  // namespace

std::unique_ptr<CLibsecretStore> CLibsecretStore::Connect()
{
  if (GetSessionBusAddress().empty())
    return nullptr;
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return nullptr;
  }
  // gio's shared connection ends the process when the bus goes away; a send run
  // must not end that way, it carries on with the passwords it has.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  SecretService* service =
      secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  g_object_unref(bus);
  g_clear_error(&error);
  if (service == nullptr)
    return nullptr;
  return std::unique_ptr<CLibsecretStore>(new CLibsecretStore(service));
}

CLibsecretStore::CLibsecretStore(void* service) : m_pService(service) {}

CLibsecretStore::~CLibsecretStore() { g_object_unref(m_pService); }

bool CLibsecretStore::Store(const CSecretKey& key, const std::string& secret)
{
  auto* service = static_cast<SecretService*>(m_pService);
  UnlockDefaultCollection(service);
  GHashTable* attributes = NewAttributes(key);
  SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
  GError* error = nullptr;
  // A secret with the same attributes is replaced, not added beside it.
  const gboolean stored = secret_service_store_sync(service, SchemaFor(key), attributes, SECRET_COLLECTION_DEFAULT,
                                                    LabelFor(key).c_str(), value, nullptr, &error);
  g_clear_error(&error);
  secret_value_unref(value);
  g_hash_table_unref(attributes);
  return stored == TRUE;
}

std::optional<std::string> CLibsecretStore::Lookup(const CSecretKey& key)
{
  auto* service = static_cast<SecretService*>(m_pService);
  GHashTable* attributes = NewAttributes(key);
  GError* error = nullptr;
  SecretValue* value = secret_service_lookup_sync(service, SchemaFor(key), attributes, nullptr, &error);
  g_clear_error(&error);
  g_hash_table_unref(attributes);
  if (value == nullptr)
    return std::nullopt;
  gsize length = 0;
  const gchar* data = secret_value_get(value, &length);
  std::string secret(data, length);
  secret_value_unref(value);
  return secret;
}

bool CLibsecretStore::Remove(const CSecretKey& key)
{
  auto* service = static_cast<SecretService*>(m_pService);
  UnlockDefaultCollection(service);
  GHashTable* attributes = NewAttributes(key);
  GError* error = nullptr;
  secret_service_clear_sync(service, SchemaFor(key), attributes, nullptr, &error);
  bool gone = error == nullptr;
  g_clear_error(&error);
  if (gone) {
    // A secret in a keyring that stayed locked is not cleared, yet still there.
    GList* left = secret_service_search_sync(service, SchemaFor(key), attributes, SECRET_SEARCH_ALL, nullptr, &error);
    gone = error == nullptr && left == nullptr;
    g_clear_error(&error);
    g_list_free_full(left, g_object_unref);
  }
  g_hash_table_unref(attributes);
  return gone;
}
