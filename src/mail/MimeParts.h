#pragma once

#include <string>
#include <string_view>

#include "mail/CMimePart.h"

// The leaf parts a message is built of.

// A text/<subtype> part: the UTF-8 text in charset (or UTF-8, labelled so, when charset
// cannot hold it), line ends made CR LF, in the transfer encoding asked for.
CMimePart MakeTextPart(std::string_view subtype, std::string_view utf8, const std::string& charset, int encoding);

// A file's bytes in base64, with its type, file name and disposition ("attachment"
// or "inline"); contentId (without brackets) may be empty.
CMimePart MakeFilePart(std::string_view data, const std::string& contentType, const std::string& fileName,
                       std::string_view disposition, const std::string& contentId);

// A text part that is not yet in a transfer form for mail (no encoding, 7bit or 8bit)
// is put into the one asked for; quoted-printable and base64 parts stay as they are.
void ReencodeRawText(CMimePart& part, int encoding);
