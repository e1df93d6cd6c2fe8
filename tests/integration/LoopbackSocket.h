#pragma once

#include <netinet/in.h>

// 127.0.0.1 with the port.
sockaddr_in LoopbackAddress(int port);

// A socket of the type (SOCK_STREAM, SOCK_DGRAM) bound to 127.0.0.1 on a port the
// system chooses, which port receives; listening with the backlog when it is not
// negative. -1 when that fails.
int BindLoopback(int type, int backlog, int& port);
