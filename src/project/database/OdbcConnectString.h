#pragma once

#include <string>
#include <utility>
#include <vector>

// The attributes of an ODBC connect string ("DSN=Contacts;UID=ann;"), the engine's
// "ODBC;" at its start not included. A value may be braced ("PWD={a;b}").
using COdbcAttributes = std::vector<std::pair<std::string, std::string>>;

COdbcAttributes ParseOdbcConnectString(const std::string& connect);
std::string FormatOdbcConnectString(const COdbcAttributes& attributes);

// The connect string without the engine's "ODBC;" at its start.
std::string StripOdbcPrefix(const std::string& connect);
// True when the attributes name a data source or a driver to connect to.
bool NamesOdbcSource(const COdbcAttributes& attributes);
// The attributes without any password, which a project file must not keep.
COdbcAttributes WithoutOdbcPassword(const COdbcAttributes& attributes);

// A stored connect string ("ODBC;DSN=...;PWD=...") with its password taken out into
// password; a string without one comes back as it was and password is left alone.
std::string TakeOdbcPassword(const std::string& connect, std::string& password);
// The connect string to open with: the password added unless it holds one already.
std::string WithOdbcPassword(const std::string& connect, const std::string& password);
