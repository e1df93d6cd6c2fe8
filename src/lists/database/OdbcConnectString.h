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

// Why a connect string (without "ODBC;") may not be handed to the driver manager,
// or "" when it may. A project file is no place to choose which code runs: a driver
// is named only by a name that isRegisteredDriver accepts (one the driver manager
// finds among its registered drivers) or through a data source, never by a library
// file, and no attribute may make the driver manager or a driver load a library or
// read or write a file of its own choosing.
std::string OdbcConnectRefusal(const std::string& connect,
                               const std::function<bool(const std::string&)>& isRegisteredDriver);
// The attributes a driver reports for a connection, to be stored: when they name a
// data source, without the driver and the attributes OdbcConnectRefusal looks at,
// which the data source brings back from the user's own configuration at every
// connect. Without a data source they come back as they are.
COdbcAttributes StorableOdbcAttributes(const COdbcAttributes& attributes);

// A stored connect string ("ODBC;DSN=...;PWD=...") with its password taken out into
// password; a string without one comes back as it was and password is left alone.
std::string TakeOdbcPassword(const std::string& connect, std::string& password);
// The connect string to open with: the password added unless it holds one already.
std::string WithOdbcPassword(const std::string& connect, const std::string& password);
