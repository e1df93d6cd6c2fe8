#pragma once

#include <memory>
#include <string>
#include <vector>

#include "delivery/CMailMerge.h"
#include "mail/CFileCache.h"
#include "mail/CkEmail.h"
#include "mail/CkMht.h"

class CMessageSettings;
class CRavenqulDoc;

// What MergeRecipients found.
enum RecordStart
{
  RECORD_READY = 0,       // the recipients are in the e-mail; ComposeMessage goes on
  RECORD_FAILED = 1,      // the To line holds something the message cannot carry
  RECORD_UNREADABLE = 2,  // the record could not be read from the mailing list
};

// Builds the e-mail of one record of the mailing list: the message's texts merged
// for the record, in the charset and transfer encodings of the message settings,
// with the recipients, attachments and option headers the user chose.
//
// A run prepares the composer once (Prepare), then composes each record in two
// steps: MergeRecipients reads the record and fills in the recipients, so that the
// first To address can be tested against the exclusion list before anything else
// is done; ComposeMessage adds the rest. ComposeEmail does both.
class CEmailComposer
{
public:
  explicit CEmailComposer(CRavenqulDoc& document);

  // Takes what every message of a run shares: the message's texts as the document
  // holds them now (each cut to the message-text limit at a character boundary),
  // the message settings and the document's options. Files read for an earlier run
  // are read again.
  void Prepare(const CMessageSettings& settings);

  // True when every attachment of the attachment line that names a file (no merge
  // field) is a readable regular file. The ones that are not are remembered for
  // LeaveOutMissingAttachments.
  [[nodiscard]] bool CheckAttachments();
  const std::vector<std::string>& GetMissingAttachments() const { return m_MissingAttachments; }
  // The user chose to send without the attachments CheckAttachments found missing:
  // no message of the run carries them. An attachment named through a merge field
  // that cannot be read still fails its record.
  void LeaveOutMissingAttachments();
  // Whether the messages of the run may take in files: an attachment the user did
  // not leave out, or a picture the HTML message names.
  bool CarriesFiles() const;
  // The largest message the server takes (0: no limit): a file that would make the
  // message larger fails its record by its size on disk, before it is read.
  void SetMessageSizeLimit(unsigned long long maxMessageBytes) { m_Files.SetSizeLimit(maxMessageBytes); }

  // Starts the e-mail of the record: reads the record once and fills in the
  // recipients. failureText says why when the result is not RECORD_READY.
  [[nodiscard]] RecordStart MergeRecipients(int record, std::string& failureText);
  // Completes the e-mail begun by MergeRecipients. False when it cannot go out as
  // the user made it (an attachment or picture that cannot be read, a header text
  // the message cannot carry); failureText then says why, naming the file or the
  // text, and the e-mail must not be sent.
  [[nodiscard]] bool ComposeMessage(std::string& failureText);
  // Both steps for the record.
  [[nodiscard]] bool ComposeEmail(int record, std::string& failureText);
  // The e-mail of the last composition. It stays the same object from one
  // composition to the next, also when it went to a delivery and came back.
  CkEmail& GetEmail();
  // The composed e-mail goes to the delivery that sends it, and comes back when the
  // delivery is done; the composer touches nothing of it meanwhile.
  std::unique_ptr<CkEmail> HandOverEmail() { return std::move(m_Email); }
  void TakeBackEmail(std::unique_ptr<CkEmail> email) { m_Email = std::move(email); }

  // Cuts a merged To line into the To, Cc and Bcc lists: entries are separated by
  // "," or ";"; one that starts with a control character becomes a blank, one that
  // ends in one loses that byte; "cc:" and "bcc:" at an entry's start send it, without
  // the prefix, to the Cc or Bcc list. An entry that holds nothing (blanks only, or
  // a "cc:" or "bcc:" with nothing after it) is left out. Each list joins its entries
  // with ",".
  static void SplitRecipients(const std::string& line, std::string& to, std::string& cc, std::string& bcc);
  // Cuts a ";"-separated attachment line, as the user wrote it, into entries, with
  // the control-character rule above and white space trimmed from both ends; a ";"
  // inside a merge field does not cut. Returns their number. Every entry is kept,
  // however many there are.
  static int SplitAttachments(const std::string& line, std::vector<std::string>& entries);

private:
  // A piece of an HTML body: text, or the address of a picture the message names.
  struct CHtmlPiece
  {
    std::string m_Text;
    bool m_bPicture = false;
  };

  void SplitHtmlBody();
  bool ComposeHtmlBody(CkEmail& email, std::string& failureText);
  // Merges a header text into m_MergeBuffer; false when the merged text is longer
  // than a header line can sensibly carry.
  bool MergeHeaderText(const std::string& source, const char* name, std::string& failureText);
  bool AddMessageHeaders(CkEmail& email, std::string& failureText);
  // The address of a file as the message writes it (what names an attachment or a
  // picture: "what") merged for the record. False, with the reason, when a value
  // would lead out of the folder the address names; with bDecoded also once the
  // value's HTML entities and %XX escapes are read, as a picture's address is.
  bool MergeFileAddress(const std::string& source, const char* what, bool bDecoded, std::string& address,
                        std::string& failureText) const;
  // One entry of the attachment line merged for the record into the path of a file.
  // The line is cut into entries before it is merged, so that a value never adds
  // an entry. False, with the reason, when a value would lead out of the folder the
  // entry names.
  bool MergeAttachment(const std::string& entry, std::string& path, std::string& failureText) const;
  bool IsLeftOut(const std::string& path) const;

  CRavenqulDoc& m_Document;
  CMailMerge m_Merge;
  // Null while a delivery holds the message.
  std::unique_ptr<CkEmail> m_Email;

  // What Prepare took for the run.
  std::string m_To;
  std::string m_Subject;
  std::string m_From;
  std::string m_Attach;
  std::vector<std::string> m_AttachEntries;
  std::string m_Body;
  std::vector<CHtmlPiece> m_HtmlPieces;
  std::string m_BaseFolder;
  std::string m_Charset;
  int m_TextEncode = 0;
  int m_HtmlEncode = 0;
  int m_MessageFormat = 0;
  int m_Importance = 0;
  int m_bReadReceipt = 0;
  std::string m_ReplyToAddress;
  std::string m_UserHeader;
  CFileCache m_Files;
  CkMht m_Mht;
  std::vector<std::string> m_MissingAttachments;
  std::vector<std::string> m_LeftOut;

  // The From line of the last message, as merged and as parsed.
  std::string m_FromText;
  CkEmail::CFromLine m_ParsedFrom;
  bool m_bFromParsed = false;

  // Reused from message to message.
  std::string m_MergeBuffer;
  std::string m_Reference;
  std::string m_Url;
};
