#pragma once

#include <optional>
#include <string>
#include <vector>

#include "delivery/CMailMerge.h"
#include "mail/CkEmail.h"

class CRavenqulDoc;

// Builds the e-mail of one record of the mailing list: the message's texts merged
// for the record, in the charset and transfer encodings of the message settings,
// with the recipients, attachments and option headers the user chose.
class CEmailComposer
{
public:
  explicit CEmailComposer(CRavenqulDoc& document);

  // Fills the e-mail for the record. False when the e-mail cannot go out as the user
  // made it (an attachment that cannot be read, a recipient or an option header the
  // message cannot carry); failureText then says why, naming the file or the text,
  // and the e-mail must not be sent.
  bool ComposeEmail(int record, std::string& failureText);
  // The e-mail of the last composition. It stays the same object from one
  // composition to the next.
  CkEmail& GetEmail();
  // True when every attachment of the message's attachment line that names a file
  // (no merge field) is a readable regular file.
  bool CheckAttachments();

  // Cuts a merged To line into the To, Cc and Bcc lists: entries are separated by
  // "," or ";"; one that starts with a control character becomes a blank, one that
  // ends in one loses that byte; "cc:" and "bcc:" at an entry's start send it, without
  // the prefix, to the Cc or Bcc list. Each list joins its entries with ",".
  static void SplitRecipients(const std::string& line, std::string& to, std::string& cc, std::string& bcc);
  // Cuts a ";"-separated attachment line into entries, with the control-character
  // rule above and white space trimmed from both ends; returns their number. Every
  // entry is kept, however many there are.
  static int SplitAttachments(const std::string& line, std::vector<std::string>& entries);

private:
  bool AddMessageHeaders(std::string& failureText);
  // The folder that relative attachment and picture paths start from.
  std::string BaseFolder() const;

  CRavenqulDoc& m_Document;
  CMailMerge m_Merge;
  std::optional<CkEmail> m_Email;
  std::string m_MergeBuffer;
};
