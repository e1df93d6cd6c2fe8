#pragma once

#include <string>

// The domain of an address, after its last "@": "Bob <bob@example.org>" and
// "bob@example.org" both give "example.org". Empty when there is no "@".
std::string DomainOfAddress(const std::string& address);

// The mail exchanger of the domain with the best (lowest) preference, or the
// domain itself when it has no MX record. False with the reason in error when
// the lookup fails, the domain does not exist, or it takes no mail (null MX).
bool LookupMailExchanger(const std::string& domain, std::string& host, std::string& error);

// The name server that lookups ask instead of the system's (the tests start their
// own); an empty address goes back to the system's.
void SetMxNameServer(const std::string& address, int port);
