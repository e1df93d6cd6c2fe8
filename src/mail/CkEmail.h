#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "mail/CMailAddress.h"
#include "mail/CMimePart.h"

class CFileCache;
class CkString;

// One e-mail message, emptied and filled again for every recipient of a run.
// Texts passed in are UTF-8; the message is written in the charset set with
// put_Charset, and what that charset cannot hold goes out as UTF-8, labelled so.
class CkEmail
{
public:
  CkEmail();
  ~CkEmail();
  CkEmail(const CkEmail&) = delete;
  CkEmail& operator=(const CkEmail&) = delete;
  // Moves hand a composed message to the thread that delivers it and back.
  CkEmail(CkEmail&&) noexcept;
  CkEmail& operator=(CkEmail&&) noexcept;

  // An empty start.
  void ClearTo();
  void ClearCC();
  void ClearBcc();
  void DropAttachments();

  // The charset of header texts that are not plain ASCII (encoded words); an empty or
  // unknown name, or a text the charset cannot hold, means UTF-8.
  void put_Charset(const std::string& charset);
  std::string get_Charset() const;
  // The transfer encoding of text and HTML parts: 0 the simplest that fits, 1
  // quoted-printable, 2 base64. SetFromMimeText applies them to text parts that
  // are not yet in a transfer form (no encoding, 7bit or 8bit).
  void put_TextEncoding(int encoding);
  void put_HtmlEncoding(int encoding);
  // The folder that relative attachment paths start from (the message file's folder);
  // empty: the current folder.
  void put_BaseFolder(const std::string& folder);
  // Attachment files are read through the cache (kept by the caller for a whole run);
  // null: each is read anew.
  void put_FileCache(CFileCache* cache);

  std::time_t get_LocalDate() const;
  void put_EmailDate(std::time_t date);

  // A text/plain body in charset (UTF-8, labelled so, when charset cannot hold it).
  bool SetMbPlainTextBody(const std::string& charset, const std::string& text);
  // A text/html body in the message charset (UTF-8, labelled so, when the charset
  // cannot hold it; a <meta> charset declaration is made to name the label), in the
  // HTML transfer encoding. With pictures (parts the HTML refers to by "cid:"), a
  // multipart/related body of the HTML and the pictures.
  bool SetHtmlBody(const std::string& html, std::vector<CMimePart> pictures);
  // The whole message is replaced by the parsed MIME text (line ends of any kind).
  // The date put before stays when the text has no Date. False for an empty text.
  bool SetFromMimeText(const std::string& mimeText);

  // name is empty; list is comma-separated (";" too); an empty list adds no
  // recipient. An entry without a usable address is left out: false, and
  // get_LastErrorText names it.
  bool AddTo(const std::string& name, const std::string& list);
  bool AddCC(const std::string& name, const std::string& list);
  bool AddBcc(const std::string& name, const std::string& list);
  void put_Subject(const std::string& subject);
  void put_From(const std::string& from);
  // A From line parsed once, for the many messages of a run that carry the same one.
  struct CFromLine
  {
    bool m_bHasFrom = false;
    CMailAddress m_Address;
    std::string m_Error;  // when the line holds no address
  };
  static CFromLine ParseFrom(const std::string& from, const std::string& charset);
  void put_From(const CFromLine& from);
  // The file becomes an attachment; contentType receives its content type. False
  // (with get_LastErrorText naming the file) when it is not a readable regular file.
  bool AddFileAttachment(const std::string& path, CkString& contentType);
  // One header line, replacing a field of the same name. False when the name is not
  // a valid header name, or names a field the message sets itself (From, To, Cc,
  // Bcc, Subject, Date, Message-ID, MIME-Version, Content-*). A whole "Name: value"
  // text may come as the name with an empty value.
  bool AddHeaderField(const std::string& name, const std::string& value);

  // The first To address, or an empty text when there is none.
  std::string GetTo(int index) const;
  int get_NumTo() const;

  // What a transport needs: the complete message as sent (CR LF line ends, no Bcc
  // header, lines never dot-stuffed), the envelope sender (empty when the From line
  // holds no usable address), and every recipient address (To, Cc and Bcc, each
  // address once).
  std::string GetMime() const;
  std::string GetFromAddress() const;
  std::vector<std::string> GetRecipients() const;

  const std::string& get_LastErrorText() const;

private:
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};
