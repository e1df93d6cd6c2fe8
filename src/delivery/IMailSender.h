#pragma once

#include <memory>
#include <string>

#include "mail/CMailError.h"

class CkEmail;
class CMailServerConfiguration;

// What a send run needs of the mail sender; tests put a fake in its place.
class IMailSender
{
public:
  virtual ~IMailSender() = default;
  virtual bool Connect() = 0;
  virtual bool Disconnect() = 0;
  // SR_SENT or SR_FAILED.
  virtual int DeliverEmail(const CkEmail* email) = 0;
  // DeliverEmail, then Disconnect; the sender may end the connection within the
  // delivery's last exchange with the server.
  virtual int DeliverEmailAndDisconnect(const CkEmail* email) = 0;
  // The status text of the last delivery: "Success" or what went wrong; after a
  // failed Connect, its cause.
  virtual std::string GetErrorText() = 0;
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
