#include "lists/database/OdbcConnectString.h"

#include <algorithm>
#include <strings.h>

namespace {

bool KeyIs(const std::string& key, const char* name)
{
  return strcasecmp(key.c_str(), name) == 0;
}

// Both spellings drivers take for the password; every place that keeps one out of
// a stored string must know them alike.
bool IsPasswordKey(const std::string& key) { return KeyIs(key, "PWD") || KeyIs(key, "PASSWORD"); }

std::string Trim(const std::string& s)
{
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Attributes the driver manager acts on itself: a file data source is read from a
// file, SAVEFILE writes one, and the DM...Attr attributes set any handle attribute,
// a trace file or a translation library among them.
bool IsDriverManagerFileKey(const std::string& key)
{
  for (const char* name : {"FILEDSN", "SAVEFILE", "DMEnvAttr", "DMConnAttr", "DMStmtAttr"}) {
    if (KeyIs(key, name))
      return true;
  }
  return false;
}

// Attributes of common drivers that load a library: SQLite's extensions, the
// PostgreSQL client's own options (among them an OpenSSL engine for the key), the
// MySQL and MariaDB authentication plug-ins and their folder, and SQL Server's key
// store provider.
bool IsCodeLoadingKey(const std::string& key)
{
  for (const char* name : {"LoadExt", "pqopt", "PLUGIN_DIR", "DEFAULT_AUTH", "CEKeystoreProvider"}) {
    if (KeyIs(key, name))
      return true;
  }
  return false;
}

// The attributes as a driver reads them that knows no braces: cut at every ";",
// so that a braced value of another attribute may hold attributes of its own.
COdbcAttributes SplitAtEverySemicolon(const std::string& connect)
{
  COdbcAttributes attributes;
  std::size_t pos = 0;
  while (pos <= connect.size()) {
    std::size_t end = connect.find(';', pos);
    if (end == std::string::npos)
      end = connect.size();
    const std::string part = connect.substr(pos, end - pos);
    const std::size_t equals = part.find('=');
    if (equals != std::string::npos)
      attributes.emplace_back(Trim(part.substr(0, equals)), Trim(part.substr(equals + 1)));
    pos = end + 1;
  }
  return attributes;
}

}  // namespace

std::string StripOdbcPrefix(const std::string& connect)
{
  return connect.size() >= 5 && strncasecmp(connect.c_str(), "ODBC;", 5) == 0 ? connect.substr(5) : connect;
}

COdbcAttributes ParseOdbcConnectString(const std::string& connect)
{
  COdbcAttributes attributes;
  std::size_t pos = 0;
  while (pos < connect.size()) {
    const std::size_t equals = connect.find('=', pos);
    const std::size_t semicolon = connect.find(';', pos);
    if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
      // A part without "=" (such as a stray ";") carries nothing.
      pos = semicolon == std::string::npos ? connect.size() : semicolon + 1;
      continue;
    }
    std::string key = Trim(connect.substr(pos, equals - pos));
    std::size_t valueStart = equals + 1;
    std::string value;
    if (valueStart < connect.size() && connect[valueStart] == '{') {
      // A braced value runs to the matching "}"; "}}" inside it is one brace.
      std::size_t i = valueStart + 1;
      while (i < connect.size()) {
        if (connect[i] == '}') {
          if (i + 1 < connect.size() && connect[i + 1] == '}') {
            value += '}';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += connect[i++];
      }
      pos = connect.find(';', i);
    } else {
      pos = connect.find(';', valueStart);
      value = Trim(connect.substr(valueStart, pos == std::string::npos ? std::string::npos : pos - valueStart));
    }
    pos = pos == std::string::npos ? connect.size() : pos + 1;
    if (!key.empty())
      attributes.emplace_back(std::move(key), std::move(value));
  }
  return attributes;
}

std::string FormatOdbcConnectString(const COdbcAttributes& attributes)
{
  std::string connect;
  for (const auto& [key, value] : attributes) {
    const bool brace = value.find_first_of(";{}= ") != std::string::npos;
    std::string escaped;
    for (char c : value)
      escaped += c == '}' && brace ? std::string("}}") : std::string(1, c);
    connect += key + "=" + (brace ? "{" + escaped + "}" : escaped) + ";";
  }
  return connect;
}

bool NamesOdbcSource(const COdbcAttributes& attributes)
{
  return std::any_of(attributes.begin(), attributes.end(), [](const auto& a) {
    return !a.second.empty() && (KeyIs(a.first, "DSN") || KeyIs(a.first, "DRIVER") || KeyIs(a.first, "FILEDSN"));
  });
}

std::string OdbcConnectRefusal(const std::string& connect,
                               const std::function<bool(const std::string&)>& isRegisteredDriver)
{
  const std::string prefix = "The ODBC connect string ";
  for (const auto& [key, value] : ParseOdbcConnectString(connect)) {
    // The driver manager takes a driver name it does not know for a library to load.
    if (KeyIs(key, "DRIVER") && (value.find('/') != std::string::npos || !isRegisteredDriver(value)))
      return prefix + "names the driver \"" + value +
             "\", which is not an ODBC driver installed on this system. It was not opened; choose the data "
             "source again.";
    if (IsDriverManagerFileKey(key))
      return prefix + "holds the attribute \"" + key +
             "\", which makes the driver manager use a file of its own. It was not opened; choose the data "
             "source again.";
  }
  // Drivers read their own attributes each in their way: both readings are looked at.
  for (const COdbcAttributes& attributes : {ParseOdbcConnectString(connect), SplitAtEverySemicolon(connect)}) {
    for (const auto& [key, value] : attributes) {
      if (IsCodeLoadingKey(key) && !value.empty())
        return prefix + "holds the attribute \"" + key +
               "\", which makes the ODBC driver load a library. It was not opened; choose the data source "
               "again.";
    }
  }
  return {};
}

COdbcAttributes StorableOdbcAttributes(const COdbcAttributes& attributes)
{
  const bool bDataSource = std::any_of(attributes.begin(), attributes.end(),
                                       [](const auto& a) { return KeyIs(a.first, "DSN") && !a.second.empty(); });
  if (!bDataSource)
    return attributes;
  COdbcAttributes kept;
  std::copy_if(attributes.begin(), attributes.end(), std::back_inserter(kept), [](const auto& a) {
    return !KeyIs(a.first, "DRIVER") && !IsDriverManagerFileKey(a.first) && !IsCodeLoadingKey(a.first);
  });
  return kept;
}

COdbcAttributes WithoutOdbcPassword(const COdbcAttributes& attributes)
{
  COdbcAttributes kept;
  std::copy_if(attributes.begin(), attributes.end(), std::back_inserter(kept),
               [](const auto& a) { return !IsPasswordKey(a.first); });
  return kept;
}

std::string TakeOdbcPassword(const std::string& connect, std::string& password)
{
  const COdbcAttributes attributes = ParseOdbcConnectString(StripOdbcPrefix(connect));
  const COdbcAttributes kept = WithoutOdbcPassword(attributes);
  if (kept.size() == attributes.size())
    return connect;
  for (const auto& [key, value] : attributes) {
    if (IsPasswordKey(key))
      password = value;
  }
  return "ODBC;" + FormatOdbcConnectString(kept);
}

std::string WithOdbcPassword(const std::string& connect, const std::string& password)
{
  COdbcAttributes attributes = ParseOdbcConnectString(StripOdbcPrefix(connect));
  if (password.empty() || WithoutOdbcPassword(attributes).size() != attributes.size())
    return connect;
  attributes.emplace_back("PWD", password);
  return "ODBC;" + FormatOdbcConnectString(attributes);
}
