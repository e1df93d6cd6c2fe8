#pragma once

#include <string>

// Turns the merged HTML text of a message into a complete MIME message: the HTML part
// in the chosen charset and transfer encoding, and every local picture it shows
// embedded once as a part of a multipart/related message, referred to by "cid:".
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
  // The charset of the HTML part; an empty or unknown name, or a text the charset
  // cannot hold, means UTF-8 (labelled so, also in a <meta> charset declaration).
  void put_Charset(const std::string& charset) { m_Charset = charset; }
  // 0 the simplest that fits, 1 quoted-printable, 2 base64.
  void put_HtmlEncoding(int encoding) { m_HtmlEncoding = encoding; }

  // The complete MIME text, CR LF line ends, without Date, From or recipients.
  std::string HtmlToEML(const std::string& html) const;

private:
  bool m_bUseCids = false;
  std::string m_BaseFolder;
  std::string m_Charset;
  int m_HtmlEncoding = 0;
};
