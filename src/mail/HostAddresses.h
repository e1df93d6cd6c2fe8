#pragma once

#include <string>
#include <sys/socket.h>
#include <vector>

// One address to try for a host: the socket address with its port, and its
// numeric form for texts.
struct CHostAddress
{
  sockaddr_storage m_Address {};
  socklen_t m_Length = 0;
  std::string m_Numeric;
};

// Every address of the host, in the order the resolver gives them, each with the
// port. Throws CMailFailure (kind Dns) when the name cannot be looked up.
std::vector<CHostAddress> ResolveHost(const std::string& host, int port);

// Tests give a host name numeric addresses with ports of their own, so that
// several "hosts" can live on 127.0.0.1; an empty list removes the entry and
// ClearTestHosts removes them all.
void SetTestHost(const std::string& host, const std::vector<std::pair<std::string, int>>& addresses);
void ClearTestHosts();
