#pragma once

#include <string>
#include <string_view>

// International domain names (IDNA 2008, libidn2): the form that DNS, the SMTP
// envelope and a message header take is ASCII, "bücher.example" going as
// "xn--bcher-kva.example".

// The domain in ASCII: an ASCII domain as it is, any other converted. False when
// it is not a valid international domain name.
bool DomainToAscii(std::string_view domain, std::string& ascii);

// The address with its domain (after the last "@") in ASCII; the local part stays
// as it is. False as DomainToAscii.
bool AddressToAscii(std::string_view address, std::string& ascii);
