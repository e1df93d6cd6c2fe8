/*
 * Declares the factory that creates configured SMTP senders and runs a POP login check that keeps
 * no state.
 */
#pragma once

#include "delivery/IMailSender.h"

// The real thing: a CMailSender over SMTP.
class CMailSenderFactory : public IMailSenderFactory
{
public:
  std::unique_ptr<IMailSender> CreateMailSender(const CMailServerConfiguration& settings) override;
  bool PopBeforeSmtpLogin(const std::string& server, const std::string& login, const std::string& password,
                          const std::string& port, int timeoutSeconds) override;
};
