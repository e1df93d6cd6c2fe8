#pragma once

// Which words the spell check passes over, and whether it offers suggestions at
// once or only when asked.
struct CSpellOptions
{
  bool m_bAlwaysSuggest = true;
  bool m_bIgnoreWordsWithNumbers = true;
  bool m_bIgnoreWordsInUppercase = true;
};
