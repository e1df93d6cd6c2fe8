#pragma once

#include <string>

// The name a client gives in EHLO: the one the user set, as one word (a name
// from the settings cannot add a command); else this computer's fully qualified
// domain name; else the address literal of this end of the connection
// ("[192.0.2.1]", "[IPv6:2001:db8::1]"), as RFC 5321 4.1.4 asks.
std::string GreetingName(const std::string& configured, const std::string& fullName, const std::string& localAddress);

// This computer's fully qualified domain name, or empty when it has none (a name
// without a dot, or only "localhost").
std::string FullyQualifiedHostName();
