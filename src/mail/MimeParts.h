#pragma once

#include <string>
#include <string_view>

#include "mail/CEncodedFile.h"
#include "mail/CMimePart.h"

// The leaf parts a message is built of.

// A text/<subtype> part: the UTF-8 text in charset (or UTF-8, labelled so, when charset
// cannot hold it), line ends made CR LF, in the transfer encoding asked for.
CMimePart MakeTextPart(std::string_view subtype, std::string_view utf8, const std::string& charset, int encoding);
// The same for text already in the charset that label names.
CMimePart MakeConvertedTextPart(std::string_view subtype, std::string_view bytes, const std::string& label,
                                int encoding);

// A file to attach: its type from its name. A message (".eml") goes as
// message/rfc822 only when it can travel as 7bit, the one encoding such a part may
// have besides 8bit and binary; otherwise it goes as application/octet-stream.
CEncodedFile EncodeAttachment(const std::string& path, std::string_view data);
// A picture to show in an HTML body: false when data is no picture (see PictureTypeOf).
bool EncodePicture(const std::string& path, std::string_view data, CEncodedFile& file);

// The part of an encoded file, with its file name and disposition ("attachment" or
// "inline"); contentId (without brackets) may be empty.
CMimePart MakeFilePart(const CEncodedFile& file, std::string_view disposition, const std::string& contentId);

// A text part that is not yet in a transfer form for mail (no encoding, 7bit or 8bit)
// is put into the one asked for; quoted-printable and base64 parts stay as they are.
void ReencodeRawText(CMimePart& part, int encoding);
