#include "mail/CkEmail.h"
#include "mail/CkMailMan.h"

// Kept apart from the rest of the client so that a program using only the
// transport does not need the message class.
bool CkMailMan::SendEmail(const CkEmail& email, bool bCloseAfter)
{
  return SendMime(email.GetFromAddress(), email.GetRecipients(), email.GetMime(), bCloseAfter);
}
