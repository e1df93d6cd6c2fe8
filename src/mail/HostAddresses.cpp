/*
 * Resolves a host name into socket addresses with getaddrinfo and reports failures as a
 * CMailFailure of kind Dns. A mutex-guarded table, keyed by the lower-cased host name, can
 * redirect a name to numeric addresses that carry their own ports. ResolveHost copies a table
 * entry while holding the lock and performs the lookups after releasing it. SetTestHost and
 * ClearTestHosts modify the table under the same lock.
 */
#include "mail/HostAddresses.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <netdb.h>

#include "mail/CMailFailure.h"
#include "mail/MailCharset.h"

namespace {

std::mutex g_TestHostsLock;
std::map<std::string, std::vector<std::pair<std::string, int>>> g_TestHosts;

std::string LookupFailure(const std::string& host, int rc)
{
  // Not found and no data both mean the name does not exist. EAI_AGAIN is reported as temporary,
  // and EAI_SYSTEM takes its reason from errno.
  if (rc == EAI_NONAME || rc == EAI_NODATA)
    return "The host name " + host + " was not found (DNS)";
  if (rc == EAI_AGAIN)
    return "The host name " + host + " cannot be looked up now (DNS failure, temporary)";
  if (rc == EAI_SYSTEM) {
    char buffer[256];
    return "The host name " + host + " cannot be looked up (DNS failure: " + strerror_r(errno, buffer, sizeof buffer) +
           ")";
  }
  return "The host name " + host + " cannot be looked up (DNS failure: " + gai_strerror(rc) + ")";
}

// getaddrinfo for one host; numericOnly for the tests' table, whose entries are
// addresses already.
std::vector<CHostAddress> Lookup(const std::string& host, int port, bool numericOnly)
{
  addrinfo hints {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // The service is always the port in digits. With numericOnly, a table entry can never trigger a
  // DNS query.
  hints.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : 0);
  addrinfo* list = nullptr;
  const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
  if (rc != 0)
    throw CMailFailure(EMailErrorKind::Dns, LookupFailure(host, rc));
  std::vector<CHostAddress> addresses;
  for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
    CHostAddress address;
    // The address is copied with its own length into a sockaddr_storage, which is large enough for
    // any family.
    std::memcpy(&address.m_Address, entry->ai_addr, entry->ai_addrlen);
    address.m_Length = entry->ai_addrlen;
    char numeric[NI_MAXHOST] = "";
    // The result is not checked; on failure the numeric form stays empty.
    getnameinfo(entry->ai_addr, entry->ai_addrlen, numeric, sizeof numeric, nullptr, 0, NI_NUMERICHOST);
    address.m_Numeric = numeric;
    addresses.push_back(std::move(address));
  }
  freeaddrinfo(list);
  return addresses;
}

}  // namespace

std::vector<CHostAddress> ResolveHost(const std::string& host, int port)
{
  std::vector<std::pair<std::string, int>> table;
  {
    const std::lock_guard<std::mutex> lock(g_TestHostsLock);
    // The key is lower-cased so that "MX.Example" finds an entry set as "mx.example".
    const auto found = g_TestHosts.find(AsciiLower(host));
    if (found != g_TestHosts.end())
      table = found->second;
  }
  // With no entry, the real resolver is used with the caller's port. Table entries ignore that
  // port.
  if (table.empty())
    return Lookup(host, port, false);
  std::vector<CHostAddress> addresses;
  for (const auto& [numeric, testPort] : table) {
    // Each entry uses its own port. A malformed entry throws and ends the whole resolution.
    auto one = Lookup(numeric, testPort, true);
    addresses.insert(addresses.end(), one.begin(), one.end());
  }
  return addresses;
}

void SetTestHost(const std::string& host, const std::vector<std::pair<std::string, int>>& addresses)
{
  const std::lock_guard<std::mutex> lock(g_TestHostsLock);
  // An empty list erases the entry, so the table never holds an empty list. ResolveHost relies on
  // that when it treats an empty copy as "no entry".
  if (addresses.empty())
    g_TestHosts.erase(AsciiLower(host));
  else
    g_TestHosts[AsciiLower(host)] = addresses;
}

void ClearTestHosts()
{
  const std::lock_guard<std::mutex> lock(g_TestHostsLock);
  g_TestHosts.clear();
}
