/*
 * Uses inet_pton to recognise numeric IPv4, IPv6 and IPv4-mapped loopback addresses. A
 * process-wide flag, true by default, records whether such peers count as local.
 */
#include "mail/LoopbackAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {
bool g_bLoopbackCountsAsLocal = true;
}

bool IsLoopbackAddress(const std::string& numericAddress)
{
  in_addr v4 {};
  if (inet_pton(AF_INET, numericAddress.c_str(), &v4) == 1)
    return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6 {};
  if (inet_pton(AF_INET6, numericAddress.c_str(), &v6) != 1)
    return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6))
    return true;
  // Byte 12 is the first octet of the embedded IPv4 address.
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

void SetLoopbackCountsAsLocal(bool counts) { g_bLoopbackCountsAsLocal = counts; }

bool LoopbackCountsAsLocal() { return g_bLoopbackCountsAsLocal; }
