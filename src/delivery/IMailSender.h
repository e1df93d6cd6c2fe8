#pragma once

#include <memory>
#include <string>

#include "delivery/CSendOutcome.h"
#include "mail/CMailError.h"

class CkEmail;
class CMailServerConfiguration;

// What a send run needs of the mail sender; tests put a fake in its place.
class IMailSender
{
public:
  virtual ~IMailSender() = default;
  // False when the connection failed; GetLastError says why.
  [[nodiscard]] virtual bool Connect() = 0;
  virtual bool Disconnect() = 0;
  [[nodiscard]] virtual CSendOutcome DeliverEmail(const CkEmail& email) = 0;
  // DeliverEmail, then Disconnect; the sender may end the connection within the
  // delivery's last exchange with the server.
  [[nodiscard]] virtual CSendOutcome DeliverEmailAndDisconnect(const CkEmail& email) = 0;
  // The failure of the last Connect or delivery as a value; kind None after a success.
  virtual CMailError GetLastError() const = 0;
  // The largest message the server of the last connection takes, as it says; 0
  // when it names none (and for Direct Send, whose servers differ by domain).
  virtual unsigned long long GetMessageSizeLimit() const = 0;
  // Why the POP login before SMTP failed; empty when it went through or none was made.
  virtual std::string GetPopLoginFailure() const { return ""; }
};

// Makes the mail sender of a run from the mail-server settings.
class IMailSenderFactory
{
public:
  virtual ~IMailSenderFactory() = default;
  virtual std::unique_ptr<IMailSender> CreateMailSender(const CMailServerConfiguration& settings) = 0;
};
