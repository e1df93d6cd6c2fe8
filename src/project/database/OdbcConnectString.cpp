/*
 * Reads and writes ODBC connect strings as ordered key/value pairs, and moves a password out of a
 * stored string and back into it. Parsing splits the string on ";" and "=" and honours braced
 * values. Formatting braces any value that holds a separator, a brace or a space, so a parsed
 * string formats back to one with the same pairs. TakeOdbcPassword and WithOdbcPassword both parse
 * what follows the "ODBC;" prefix and put that prefix in front of any string they rebuild.
 */
#include "project/database/OdbcConnectString.h"

#include <algorithm>
#include <strings.h>

namespace {

bool KeyIs(const std::string& key, const char* name)
{
  // Keys compare without regard to case, so "pwd" and "Pwd" both match "PWD".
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
  // Only spaces are trimmed, not tabs. The last non-space cannot be missing once a first one was
  // found.
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string StripOdbcPrefix(const std::string& connect)
{
  // The prefix matches in any case; a string shorter than five characters comes back unchanged.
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
    // The key may be empty, as in "=x;"; such a pair is dropped below.
    std::string key = Trim(connect.substr(pos, equals - pos));
    std::size_t valueStart = equals + 1;
    std::string value;
    if (valueStart < connect.size() && connect[valueStart] == '{') {
      // A braced value runs to the matching "}"; "}}" inside it is one brace.
      std::size_t i = valueStart + 1;
      // Example: "PWD={a}}b};UID=x" gives the value "a}b". An unclosed brace takes the rest of the
      // string.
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
      // Any text between the closing brace and the next ";" is discarded.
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
    // Example: "a;b}" is written "{a;b}}}"; an empty value gives "KEY=;".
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
    // A key with an empty value, such as "DSN=;", does not count as naming a source.
    return !a.second.empty() && (KeyIs(a.first, "DSN") || KeyIs(a.first, "DRIVER") || KeyIs(a.first, "FILEDSN"));
  });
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
  // Equal sizes mean no password key was found. When several password keys appear, the loop below
  // keeps the last value.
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
  // An empty password, or one the string already holds, leaves connect as it was.
  if (password.empty() || WithoutOdbcPassword(attributes).size() != attributes.size())
    return connect;
  attributes.emplace_back("PWD", password);
  return "ODBC;" + FormatOdbcConnectString(attributes);
}
