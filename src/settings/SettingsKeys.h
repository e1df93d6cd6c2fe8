#pragma once

#include "platform/ISecretStore.h"

// The mail-server password as the secret store knows it.
inline const CSecretKey MAIL_PASSWORD_SECRET{"MailServerConfiguration/Password", ""};
