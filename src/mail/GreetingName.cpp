/*
 * Picks the name a client gives in its EHLO greeting. Preference goes to the configured name with
 * its blanks and control bytes removed, then to the supplied full name, then to the local address
 * as a bracketed literal. FullyQualifiedHostName asks gethostname and, when that name has no dot,
 * takes the resolver's canonical name instead; it computes the result once per process.
 */
#include "mail/GreetingName.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

bool IsFullName(const std::string& name)
{
  // Rejects a name without a dot and any name starting with "localhost", such as
  // "localhost.localdomain".
  return name.find('.') != std::string::npos && name.rfind("localhost", 0) != 0;
}

std::string AddressLiteral(const std::string& numeric)
{
  in6_addr v6 {};
  if (inet_pton(AF_INET6, numeric.c_str(), &v6) != 1)
    return "[" + numeric + "]";
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    char v4[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &v6.s6_addr[12], v4, sizeof v4);
    return "[" + std::string(v4) + "]";
  }
  return "[IPv6:" + numeric + "]";
}

std::string LookUpFullName()
{
  char host[256] = "";
  // Passing one byte less than the buffer keeps the zero already in its last byte as a terminator.
  if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0')
    return "";
  std::string name = host;
  if (!IsFullName(name)) {
    // The system's own record of its name ("hostname -f").
    addrinfo hints {};
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &list) == 0 && list != nullptr && list->ai_canonname != nullptr)
      name = list->ai_canonname;
    if (list != nullptr)
      freeaddrinfo(list);
  }
  // Trailing dots are dropped, so a canonical name "host.example." becomes "host.example".
  while (!name.empty() && name.back() == '.')
    name.pop_back();
  return IsFullName(name) ? name : "";
}

}  // namespace

std::string GreetingName(const std::string& configured, const std::string& fullName, const std::string& localAddress)
{
  std::string name;
  // Every byte at or below space, and DEL, is dropped: "mail host\r\n" becomes "mailhost".
  for (const char c : configured)
    if (static_cast<unsigned char>(c) > 0x20 && c != 0x7F)
      name += c;
  if (!name.empty())
    return name;
  if (!fullName.empty())
    return fullName;
  return AddressLiteral(localAddress);
}

std::string FullyQualifiedHostName()
{
  // The name does not change while the program runs; it is looked up once.
  static const std::string name = LookUpFullName();
  return name;
}
