#pragma once

#include <string>
#include <vector>

// The domain of an address, after its last "@": "Bob <bob@example.org>" and
// "bob@example.org" both give "example.org". Empty when there is no "@".
std::string DomainOfAddress(const std::string& address);

// The mail exchangers of the domain in the order to try them: best (lowest)
// preference first, in random order among equal preferences so that they share
// the load (RFC 5321 5.1); the domain itself when it has no MX record. False with
// the reason in error when the lookup fails, the domain does not exist, or it
// takes no mail (null MX).
bool LookupMailExchangers(const std::string& domain, std::vector<std::string>& hosts, std::string& error);

// The name server that lookups ask instead of the system's (the tests start their
// own); an empty address goes back to the system's.
void SetMxNameServer(const std::string& address, int port);
