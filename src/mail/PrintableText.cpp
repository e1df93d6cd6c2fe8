/*
 * Walks the text one UTF-8 sequence at a time. Each valid printable sequence is copied, and each
 * control character or invalid byte becomes the three UTF-8 bytes of U+FFFD.
 */
#include "mail/PrintableText.h"

#include "platform/TextEncoding.h"

namespace {

const char* const REPLACEMENT = "\xEF\xBF\xBD";

bool IsControl(std::string_view character)
{
  const auto lead = static_cast<unsigned char>(character[0]);
  // A single byte is a control when it is C0 (below 0x20) or DEL.
  if (character.size() == 1)
    return lead < 0x20 || lead == 0x7F;
  // U+0080..U+009F are C2 80..C2 9F.
  return character.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

}  // namespace

std::string PrintableText(std::string_view text)
{
  std::string printable;
  printable.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(text);
    // A length of 0 means that no valid sequence starts here; one byte is taken so the loop still
    // moves on, and "\xFFab" gives U+FFFD followed by "ab".
    const std::string_view character = text.substr(0, length == 0 ? 1 : length);
    if (length == 0 || IsControl(character))
      printable += REPLACEMENT;
    else
      printable += character;
    text.remove_prefix(character.size());
  }
  return printable;
}
