#include "lists/database/OdbcConnectString.h"

#include <algorithm>
#include <strings.h>
#include <sys/stat.h>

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

// The attributes a stored string may carry. Drivers have more than anyone can
// list, and some of them load a library, write a trace or create a database: a
// project names where to connect and as whom, nothing else.
bool IsSourceKey(const std::string& key) { return KeyIs(key, "DSN"); }
bool IsDriverKey(const std::string& key) { return KeyIs(key, "DRIVER"); }
bool IsUserKey(const std::string& key) { return KeyIs(key, "UID") || KeyIs(key, "PWD"); }
bool IsDatabaseFileKey(const std::string& key) { return KeyIs(key, "DATABASE") || KeyIs(key, "DBQ"); }
bool IsServerKey(const std::string& key)
{
  return KeyIs(key, "SERVER") || KeyIs(key, "HOST") || KeyIs(key, "PORT");
}
// What a string without a data source adds to its driver.
bool IsDriverStringKey(const std::string& key)
{
  return IsDriverKey(key) || IsDatabaseFileKey(key) || IsServerKey(key);
}
bool IsAllowedKey(const std::string& key) { return IsSourceKey(key) || IsUserKey(key) || IsDriverStringKey(key); }

bool IsRegularFile(const std::string& path)
{
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

std::string OdbcConnectRefusal(const std::string& connect, const COdbcRegistry& registry)
{
  const std::string prefix = "The ODBC connect string ";
  const std::string again = " It was not opened; choose the data source again.";
  // Drivers read their attributes each in their way, some without braces: a key
  // hidden in a braced value counts as well.
  const COdbcAttributes attributes = ParseOdbcConnectString(connect);
  for (const COdbcAttributes& reading : {attributes, SplitAtEverySemicolon(connect)}) {
    for (const auto& attribute : reading) {
      if (IsAllowedKey(attribute.first))
        continue;
      // A key read from inside the password is never shown: the password stays out of every message.
      const bool bInPassword = std::any_of(attributes.begin(), attributes.end(), [&](const auto& a) {
        return IsPasswordKey(a.first) && a.second.find(attribute.first) != std::string::npos;
      });
      if (bInPassword)
        return prefix + "holds a password with \";\" and \"=\" in it, which a driver could read as attributes of "
                        "its own." +
               again;
      return prefix + "holds the attribute \"" + attribute.first +
               "\", which a project may not set: it names only a data source, or a driver with its database "
               "file or server, and the user." +
             again;
    }
  }
  const bool bDataSource = std::any_of(attributes.begin(), attributes.end(),
                                       [](const auto& a) { return IsSourceKey(a.first); });
  bool bDriver = false;
  for (const auto& [key, value] : attributes) {
    if (IsSourceKey(key) && !registry.m_IsDataSource(value))
      return prefix + "names the data source \"" + value + "\", which is not an ODBC data source of this system." +
             again;
    if (bDataSource && IsDriverStringKey(key))
      return prefix + "holds the attribute \"" + key +
             "\" beside a data source, which brings its own driver and database." + again;
    // The driver manager takes a driver name it does not know for a library to load.
    if (IsDriverKey(key) && (value.find('/') != std::string::npos || !registry.m_IsDriver(value)))
      return prefix + "names the driver \"" + value + "\", which is not an ODBC driver installed on this system." +
             again;
    bDriver = bDriver || IsDriverKey(key);
    // A driver given a name that is no file makes a database there, or one in memory.
    if (IsDatabaseFileKey(key) && !IsRegularFile(value))
      return prefix + "names the database \"" + value + "\", which is not an existing file." + again;
  }
  if (!bDataSource && !bDriver)
    return prefix + "names neither a data source nor a driver." + again;
  return {};
}

COdbcAttributes StorableOdbcAttributes(const COdbcAttributes& attributes)
{
  const bool bDataSource = std::any_of(attributes.begin(), attributes.end(),
                                       [](const auto& a) { return IsSourceKey(a.first) && !a.second.empty(); });
  COdbcAttributes kept;
  for (const auto& attribute : attributes) {
    const std::string& key = attribute.first;
    // A data source brings the rest back from the user's own configuration at every connect.
    const bool bKeep = bDataSource ? IsSourceKey(key) || KeyIs(key, "UID") : IsDriverStringKey(key) || KeyIs(key, "UID");
    if (bKeep)
      kept.push_back(attribute);
  }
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
