#pragma once

#include <string>
#include <string_view>

// Transfer encodings of message parts. Every output line ends in CR LF.

enum MimeTransferEncoding
{
  MTE_AUTO = 0,  // 7bit when the text fits, else quoted-printable
  MTE_QUOTED_PRINTABLE = 1,
  MTE_BASE64 = 2,
};

// Every line break (CR LF, a lone LF or a lone CR) as CR LF: the canonical form of text.
std::string NormaliseLineEnds(std::string_view text);

// True when every line break is CR LF already.
bool HasCrLfLineEnds(std::string_view text);

// True when the CR LF text can go as 7bit: ASCII without NUL, lines of at most 998 bytes.
bool FitsSevenBit(std::string_view crlfText);

// Lines of 76 characters, each ending in CR LF; or one run without line ends (an
// encoded word).
void AppendBase64(std::string& out, std::string_view data, bool breakLines = true);
// How many bytes AppendBase64 appends for dataBytes bytes, line breaks included.
unsigned long long Base64Size(unsigned long long dataBytes, bool breakLines = true);
void AppendQuotedPrintable(std::string& out, std::string_view crlfText);

// Encodes a text part (CR LF line ends) as asked and returns the name of the encoding
// for its Content-Transfer-Encoding header.
const char* EncodeTextBody(std::string& out, std::string_view crlfText, int encoding);
