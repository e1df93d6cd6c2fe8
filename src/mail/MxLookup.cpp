/*
 * Finds the hosts that take mail for a domain, with a resolver state made for each call so that no
 * lookup touches the process's resolver. SetMxNameServer stores a server in file globals, and
 * every later lookup reads them. LookupMailExchangers turns the domain into its ASCII form, asks
 * for MX records, reads the answer section and groups the hosts by preference. It then shuffles
 * each group and returns the groups in order. DomainOfAddress pulls the domain out of an address
 * as written in a header or envelope.
 */
#include "mail/MxLookup.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <algorithm>
#include <map>
#include <netdb.h>
#include <netinet/in.h>
#include <random>
#include <resolv.h>

#include "mail/DomainName.h"
#include "platform/TextTools.h"

namespace {

// When this is empty, the resolver keeps the servers from the system's configuration.
std::string g_NameServer;
int g_NameServerPort = 53;

// Owns a resolver state of its own, so that no lookup changes the process's.
class CResolver
{
public:
  // res_ninit reads the system's resolver configuration; when it fails, m_bReady stays false and
  // the destructor skips res_nclose.
  CResolver() { m_bReady = res_ninit(&m_State) == 0; }
  ~CResolver()
  {
    if (m_bReady)
      res_nclose(&m_State);
  }
  CResolver(const CResolver&) = delete;
  CResolver& operator=(const CResolver&) = delete;

  bool Ready() const { return m_bReady; }
  res_state State() { return &m_State; }

  void UseNameServer(const std::string& address, int port)
  {
    sockaddr_in server {};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &server.sin_addr);
    // Only the first slot is replaced and nscount is set to 1, so the system's other servers are
    // never asked.
    m_State.nsaddr_list[0] = server;
    m_State.nscount = 1;
    // A test's server answers quickly or not at all; a busy machine gets a second try.
    m_State.retrans = 2;
    m_State.retry = 2;
  }

private:
  struct __res_state m_State {};
  bool m_bReady = false;
};

}

void SetMxNameServer(const std::string& address, int port)
{
  g_NameServer = address;
  g_NameServerPort = port;
}

std::string DomainOfAddress(const std::string& address)
{
  const std::size_t at = address.rfind('@');
  if (at == std::string::npos)
    return "";
  std::string domain = address.substr(at + 1);
  const std::size_t end = domain.find_first_of("> \t\r\n,;");
  if (end != std::string::npos)
    domain.erase(end);
  domain = std::string(TrimWhiteSpace(domain));
  while (!domain.empty() && domain.back() == '.')
    domain.pop_back();
  return domain;
}

bool LookupMailExchangers(const std::string& utf8Domain, std::vector<std::string>& hosts, std::string& error)
{
  if (utf8Domain.empty()) {
    error = "No domain to look up a mail exchanger for";
    return false;
  }
  std::string domain;
  if (!DomainToAscii(utf8Domain, domain)) {
    error = "The domain " + utf8Domain + " is not a valid domain name";
    return false;
  }
  CResolver resolver;
  if (!resolver.Ready()) {
    error = "DNS lookup of the mail exchanger for " + domain + " failed: the resolver cannot be set up";
    return false;
  }
  if (!g_NameServer.empty())
    resolver.UseNameServer(g_NameServer, g_NameServerPort);

  // NS_MAXMSG is the largest size a DNS message can have.
  std::vector<unsigned char> answer(NS_MAXMSG);
  const int length = res_nquery(resolver.State(), domain.c_str(), ns_c_in, ns_t_mx, answer.data(),
                                static_cast<int>(answer.size()));
  if (length < 0) {
    // The resolver state's own h_errno says why the query failed.
    switch (resolver.State()->res_h_errno) {
    case NO_DATA:
      // No MX record: the domain's own address takes the mail.
      hosts = {domain};
      return true;
    case HOST_NOT_FOUND:
      error = "The domain " + domain + " does not exist (DNS)";
      return false;
    case TRY_AGAIN:
      error = "DNS lookup of the mail exchanger for " + domain + " failed: no answer from the name server";
      return false;
    default:
      error = "DNS lookup of the mail exchanger for " + domain + " failed: the name server reported an error";
      return false;
    }
  }

  ns_msg message {};
  if (ns_initparse(answer.data(), length, &message) < 0) {
    error = "DNS lookup of the mail exchanger for " + domain + " failed: the answer cannot be read";
    return false;
  }
  std::map<int, std::vector<std::string>> byPreference;
  bool nullMx = false;
  for (int i = 0; i < ns_msg_count(message, ns_s_an); ++i) {
    ns_rr record {};
    // MX data is a 16-bit preference followed by a name of at least one byte (the root), so
    // anything shorter than 3 bytes cannot be read.
    if (ns_parserr(&message, ns_s_an, i, &record) < 0 || ns_rr_type(record) != ns_t_mx || ns_rr_rdlen(record) < 3)
      continue;
    const unsigned char* data = ns_rr_rdata(record);
    char name[NS_MAXDNAME];
    // The name starts after the preference and may hold compression pointers into the whole
    // message, so it is expanded against the message's bounds.
    if (ns_name_uncompress(ns_msg_base(message), ns_msg_end(message), data + 2, name, sizeof name) < 0)
      continue;
    const std::string host = name;
    // A target of "." is a null MX, which says the domain takes no mail.
    if (host.empty() || host == ".")
      nullMx = true;
    else
      byPreference[ns_get16(data)].push_back(host);
  }
  // A null MX only counts when no usable host was found; beside real hosts it is ignored.
  if (byPreference.empty() && nullMx) {
    error = "The domain " + domain + " takes no mail (its MX record is empty)";
    return false;
  }
  // The answer had records, but none was a readable MX, so the domain itself takes the mail, as
  // when there is no MX record.
  if (byPreference.empty()) {
    hosts = {domain};
    return true;
  }
  // The generator is seeded once per thread, so lookups on different threads never share it.
  thread_local std::mt19937 random {std::random_device {}()};
  hosts.clear();
  // std::map walks preferences in ascending order: {10: [a, b], 20: [c]} gives a and b in random
  // order, then c.
  for (auto& [preference, equals] : byPreference) {
    std::shuffle(equals.begin(), equals.end(), random);
    hosts.insert(hosts.end(), equals.begin(), equals.end());
  }
  return true;
}
