#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mail/CMimePart.h"
#include "mail/CFileStamp.h"

class CFileCache;
class CkEmail;

// What EmbedPicture did with a picture reference.
enum PictureEmbedding
{
  PE_NOT_LOCAL = 0,  // no local file (a web address, "cid:", "data:"): it stays as written
  PE_EMBEDDED = 1,   // a part of the message now; write the "cid:" address in its place
  PE_FAILED = 2,     // a local file that cannot be embedded; get_LastErrorText names it
};

// Makes an HTML text the body of an e-mail, with every local picture it shows
// embedded once as a part of a multipart/related body, referred to by "cid:". The
// HTML part takes the e-mail's charset and HTML transfer encoding.
//
// Only references written in the HTML are followed, and only pictures are embedded:
// a local file that is not a PNG, JPEG, GIF, BMP, WebP or SVG picture, or that is
// missing or no regular file, fails the message rather than going out as something
// else or leaving a broken reference.
class CkMht
{
public:
  CkMht() = default;

  // Pictures are embedded as parts referred to by "cid:" URLs; off: the HTML goes
  // out alone, its references unchanged.
  void put_UseCids(bool useCids) { m_bUseCids = useCids; }
  // Only pictures from local files are embedded. This layer fetches nothing from the
  // network, so remote pictures stay references whatever this says.
  void put_EmbedLocalOnly(bool /*localOnly*/) {}
  // The folder that relative picture paths start from (the message file's folder).
  void put_BaseFolder(const std::string& folder) { m_BaseFolder = folder; }
  // Picture files are read through the cache (kept by the caller for a whole run);
  // null: each is read anew.
  void put_FileCache(CFileCache* cache) { m_pFileCache = cache; }

  // The whole HTML text with its pictures as the body of email. False, with the
  // e-mail unchanged, when a picture it names cannot be embedded.
  bool HtmlToEmail(const std::string& html, CkEmail& email);

  // The same in steps, for HTML that is put together piece by piece: StartMessage,
  // EmbedPicture for each picture reference (writing url in its place when it gives
  // PE_EMBEDDED), then FinishMessage with the finished HTML.
  void StartMessage();
  PictureEmbedding EmbedPicture(std::string_view reference, std::string& url);
  void FinishMessage(const std::string& html, CkEmail& email);

  // The local file a picture reference names, or an empty text for a reference to
  // no local file (a web address, "cid:", "data:", an empty one).
  std::string PicturePath(std::string_view reference) const;

  const std::string& get_LastErrorText() const { return m_LastError; }

private:
  struct CEmbedded
  {
    CFileStamp m_Stamp;
    std::string m_ContentId;
  };

  bool m_bUseCids = false;
  std::string m_BaseFolder;
  CFileCache* m_pFileCache = nullptr;
  std::string m_IdSuffix;
  std::vector<CEmbedded> m_Embedded;
  std::vector<CMimePart> m_Pictures;
  std::string m_LastError;
};
