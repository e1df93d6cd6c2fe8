#pragma once

#include <functional>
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

// What the driver manager has registered: data sources and drivers by name.
struct COdbcRegistry
{
  std::function<bool(const std::string&)> m_IsDataSource;
  std::function<bool(const std::string&)> m_IsDriver;
};

// Why a connect string (without "ODBC;") may not be handed to the driver manager,
// or "" when it may. A project file is no place to choose which code runs or which
// files a driver touches: the string carries only DSN (a registered data source),
// UID and PWD, or, without a data source, DRIVER (a registered driver name) with
// DATABASE or DBQ naming an existing regular file, or SERVER, HOST and PORT. Any
// other attribute is refused by its name.
std::string OdbcConnectRefusal(const std::string& connect, const COdbcRegistry& registry);
// The attributes a driver reports for a connection, to be stored: for a data source
// its name and the user, the data source bringing the rest back from the user's own
// configuration at every connect; without one, the driver, its database or server
// and the user.
COdbcAttributes StorableOdbcAttributes(const COdbcAttributes& attributes);

// A stored connect string ("ODBC;DSN=...;PWD=...") with its password taken out into
// password; a string without one comes back as it was and password is left alone.
std::string TakeOdbcPassword(const std::string& connect, std::string& password);
// The connect string to open with: the password added unless it holds one already.
std::string WithOdbcPassword(const std::string& connect, const std::string& password);
