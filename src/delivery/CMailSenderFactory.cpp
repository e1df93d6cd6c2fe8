/*
 * Builds a CMailSender configured from the server settings, and passes the POP-before-SMTP check
 * on to that class's static login.
 */
#include "delivery/CMailSenderFactory.h"

#include "delivery/CMailSender.h"

std::unique_ptr<IMailSender> CMailSenderFactory::CreateMailSender(const CMailServerConfiguration& settings)
{
  auto sender = std::make_unique<CMailSender>();
  sender->Configure(settings);
  return sender;
}

bool CMailSenderFactory::PopBeforeSmtpLogin(const std::string& server, const std::string& login,
                                            const std::string& password, const std::string& port, int timeoutSeconds)
{
  // No failure pointer is passed, so the caller learns only whether the login worked, not its
  // cause.
  return CMailSender::PopBeforeSmtpLogin(server, login, password, port, timeoutSeconds);
}
