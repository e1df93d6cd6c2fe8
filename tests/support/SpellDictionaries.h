#pragma once

#include <string>

#include "settings/ProfileStore.h"
#include "support/TestHome.h"

// A small hunspell dictionary in the test's folder: name.aff and name.dic.
inline void WriteDictionary(const std::string& folder, const std::string& name, const std::string& words)
{
  WriteTestFile(folder + "/" + name + ".aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ'\n");
  std::size_t count = 0;
  for (const char c : words)
    count += c == '\n' ? 1 : 0;
  WriteTestFile(folder + "/" + name + ".dic", std::to_string(count) + "\n" + words);
}

const std::string TINY_WORDS = "Dear\nhello\nthe\noffer\nends\nsoon\nour\nbest\nworld\nspring\n";

// A home of the test's own with a program folder and a folder holding the small
// dictionary "tiny".
struct CSpellTestHome
{
  CSpellTestHome() { WriteDictionary(m_Dictionaries, "tiny", TINY_WORDS); }
  std::string Path(const std::string& name) const { return m_Home.Path(name); }

  CTestHome m_Home;
  const std::string m_ProgramDir = m_Home.Path("program");
  const std::string m_Dictionaries = m_Home.Path("dictionaries");
};

// Points the spell-check settings at a dictionary folder of the test's own.
inline void UseDictionary(const std::string& folder, const std::string& name)
{
  PutRegistryString("SpellCheck", "DictionaryDir", folder);
  PutRegistryString("SpellCheck", "CurDicFileName", folder + "/" + name + ".dic");
}
