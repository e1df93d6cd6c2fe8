/*
 * Converts a domain, or the domain of an address, to its ASCII form with libidn2, using NFC
 * normalisation and non-transitional processing. Text that is already ASCII is passed through
 * unchecked.
 */
#include "mail/DomainName.h"

#include <idn2.h>

#include "platform/TextEncoding.h"

bool DomainToAscii(std::string_view domain, std::string& ascii)
{
  // An ASCII domain is not validated, so even a malformed one is returned as given.
  if (IsAscii(domain)) {
    ascii = std::string(domain);
    return true;
  }
  char* converted = nullptr;
  const std::string input(domain);
  const int rc = idn2_to_ascii_8z(input.c_str(), &converted, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
  if (rc != IDN2_OK) {
    idn2_free(converted);
    return false;
  }
  ascii = converted;
  idn2_free(converted);
  return true;
}

bool AddressToAscii(std::string_view address, std::string& ascii)
{
  // The last "@" is used, so an "@" inside the local part stays with the local part.
  const std::size_t at = address.rfind('@');
  std::string domain;
  if (at == std::string_view::npos || !DomainToAscii(address.substr(at + 1), domain))
    return false;
  ascii = std::string(address.substr(0, at + 1)) + domain;
  return true;
}
