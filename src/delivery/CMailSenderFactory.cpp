#include "delivery/CMailSenderFactory.h"

#include "delivery/CMailSender.h"

std::unique_ptr<IMailSender> CMailSenderFactory::CreateMailSender(const CMailServerConfiguration& settings)
{
  auto sender = std::make_unique<CMailSender>();
  sender->Configure(settings);
  return sender;
}
