// Plays a mail server on the loopback whose whole answer is the input: it takes the
// connection (and every further one), sends the bytes, ends its side and reads what
// the client says until the client closes. The first byte chooses the session (SMTP or POP3 and its
// options), so that every reply reader runs: greetings, EHLO extensions, login,
// STARTTLS and STLS, the envelope, the end of the message, CAPA lists and QUIT. A
// session ends on the server's last byte at once, whatever it says, and the log and
// the error never show the password (not even one the server sends back).
#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "FuzzSupport.h"
#include "mail/CkMailMan.h"

namespace {

const char* const PASSWORD = "Pa55-w0rd";

int g_ListenFd = -1;
int g_Port = 0;
// Says that the client is done, so that a server still waiting for it gives up.
int g_DoneFd = -1;

enum : std::uint8_t
{
  POP3 = 0x01,
  LOGIN = 0x02,
  OPPORTUNISTIC_TLS = 0x04,
  START_TLS = 0x08,
  UTF8_SENDER = 0x10,
  EIGHT_BIT_BODY = 0x20,
};

// Waits for the listening socket or the client's end; false at the client's end.
bool WaitForClient(int fd)
{
  pollfd waits[] = {{fd, POLLIN, 0}, {g_DoneFd, POLLIN, 0}};
  while (poll(waits, 2, -1) < 0) {
  }
  return (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// One connection: the answer, the end of the server's side, and whatever the client
// says until it closes.
void Answer(int fd, const std::string& answer)
{
  for (std::size_t sent = 0; sent < answer.size();) {
    const ssize_t n = send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (n <= 0)
      break;
    sent += static_cast<std::size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  char buffer[4096];
  while (WaitForClient(fd) && recv(fd, buffer, sizeof buffer, 0) > 0) {
  }
  close(fd);
}

// Every connection the client makes gets the answer: a client that connects again
// (after a failed opportunistic TLS handshake) must not wait out its time-out for a
// server that no longer listens.
void Serve(const std::string& answer)
{
  while (WaitForClient(g_ListenFd)) {
    const int fd = accept4(g_ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0)
      Answer(fd, answer);
  }
}

void CheckNoPassword(const CkMailMan& mail)
{
  Check(mail.lastErrorText().find(PASSWORD) == std::string::npos);
  Check(mail.LastError().m_Text.find(PASSWORD) == std::string::npos);
  Check(mail.LastError().m_ReplyText.find(PASSWORD) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  g_ListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (g_ListenFd < 0 || bind(g_ListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(g_ListenFd, 4) != 0 || getsockname(g_ListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    std::abort();
  g_Port = ntohs(address.sin_port);
  g_DoneFd = eventfd(0, EFD_CLOEXEC);
  if (g_DoneFd < 0)
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  const std::uint8_t session = data[0];
  std::thread server(Serve, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  CkMailMan mail;
  mail.put_ConnectTimeout(5);
  mail.put_DataEndTimeoutMs(5000);
  if (session & POP3) {
    mail.put_MailHost("127.0.0.1");
    mail.put_MailPort(g_Port);
    mail.put_PopUsername("ann");
    mail.put_PopPassword(PASSWORD);
    if (!mail.VerifyPopLogin())
      Check(mail.LastError().Failed() && !mail.LastError().m_Text.empty());
    CheckNoPassword(mail);
    mail.Pop3EndSession();
  } else {
    mail.put_SmtpHost("127.0.0.1");
    mail.put_SmtpPort(g_Port);
    mail.put_HeloHostname("client.example");
    if (session & LOGIN) {
      mail.put_SmtpUsername("ann");
      mail.put_SmtpPassword(PASSWORD);
    }
    mail.put_OpportunisticTls((session & OPPORTUNISTIC_TLS) != 0);
    mail.put_StartTLS((session & START_TLS) != 0);
    const std::string from = (session & UTF8_SENDER) ? "j\xC3\xBCrgen@example.com" : "ann@example.com";
    const std::string body = (session & EIGHT_BIT_BODY) ? "Gr\xC3\xBC\xC3\x9F" "e\r\n" : "Hello\r\n";
    const std::string mime = "From: " + from + "\r\nTo: bob@example.com\r\nSubject: Hi\r\n\r\n" + body + ".\r\n";
    if (!mail.SendMime(from, {"bob@example.com", "cy@example.com"}, mime))
      Check(mail.LastError().Failed() && !mail.LastError().m_Text.empty());
    if (session & LOGIN)
      CheckNoPassword(mail);
    mail.CloseSmtpConnection();
  }
  const std::uint64_t one = 1;
  Check(write(g_DoneFd, &one, sizeof one) == sizeof one);
  server.join();
  std::uint64_t count = 0;
  Check(read(g_DoneFd, &count, sizeof count) == sizeof count);
  return 0;
}
