#pragma once

#include <cstddef>
#include <string_view>

// Finding the words of a message text for the spell check. Merge fields
// ("[[Name]]"), HTML tags, comments and character references, and the contents of
// style and script elements are not words and are passed over. A "<" that does not
// open a tag (as in "a < b") is plain text.

// Where a word lies in its text, in bytes.
struct CWordSpan
{
  std::size_t m_Offset = 0;
  std::size_t m_Length = 0;
  std::size_t End() const { return m_Offset + m_Length; }
};

// The first word that starts at or after from, which must lie outside markup (the
// start of the text, or the end of a word found before). A word is a run of
// letters and digits; an apostrophe (' or U+2019) between two of them belongs to it.
// false when no word is left.
bool FindNextWord(std::string_view text, std::size_t from, CWordSpan& word);

bool HasDigit(std::string_view word);
// At least one upper-case letter and no lower-case one. Letters outside ASCII are
// told apart by the program's locale.
bool IsInUppercase(std::string_view word);
