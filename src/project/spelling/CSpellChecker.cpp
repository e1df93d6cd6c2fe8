/*
 * Puts a hunspell dictionary and the user's word list behind ISpellDictionary, and
 * OpenDictionaries must succeed before the other calls. It checks that both dictionary files
 * exist, opens hunspell, records its character set, and loads the word list into m_WordList while
 * also adding each word to hunspell. Words come in as UTF-8 and are converted with iconv into the
 * dictionary's character set, and suggestions are converted back. AddWord rewrites the list file,
 * then updates both in-memory copies.
 */
#include "project/spelling/CSpellChecker.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <hunspell/hunspell.hxx>
#include <iconv.h>

#include "platform/FileIo.h"
#include "platform/RegularFile.h"
#include "platform/TextTools.h"
#include "platform/XdgPaths.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end)
{
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The text in another character set; false when iconv cannot convert all of it.
bool Convert(const std::string& text, const std::string& from, const std::string& to, std::string& converted)
{
  // iconv_open takes the target character set first and the source second.
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    return false;
  // Four output bytes for each input byte plus 8: a 10-byte word gets a 48-byte buffer.
  std::string out(text.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  // Success needs iconv to succeed and every input byte to be consumed.
  const bool ok = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
  iconv_close(cd);
  if (!ok)
    return false;
  // Keeps only the bytes written, which is the buffer size less what is left.
  out.resize(out.size() - outLeft);
  converted = std::move(out);
  return true;
}

bool IsUtf8Name(const std::string& encoding)
{
  // An empty encoding name counts as UTF-8, so no conversion is tried.
  return encoding.empty() || EqualsIgnoringCase(encoding, "UTF-8") || EqualsIgnoringCase(encoding, "UTF8");
}

}  // namespace

CSpellChecker::CSpellChecker(CSpellCheckSettings settings) : m_Settings(std::move(settings)) {}

CSpellChecker::~CSpellChecker() = default;

CSpellOptions CSpellChecker::Options() const
{
  // Any nonzero setting turns its option on.
  return {m_Settings.m_bAlwaysSuggest != 0, m_Settings.m_bIgnoreWordsWithNumbers != 0,
          m_Settings.m_bIgnoreWordsInUppercase != 0};
}

bool CSpellChecker::OpenDictionaries(std::string& errorText)
{
  // The main dictionary may be named with or without its ".dic".
  std::string stem = m_Settings.m_CurDicFileName;
  // "en_US" and "en_US.dic" both give the stem "en_US", so the files are en_US.dic and en_US.aff.
  if (EndsWith(stem, ".dic"))
    stem.resize(stem.size() - 4);
  const std::string dicPath = stem + ".dic";
  const std::string affPath = stem + ".aff";
  // hunspell itself takes missing files for an empty dictionary, which would pass
  // every word as misspelt.
  for (const std::string& path : {dicPath, affPath}) {
    if (!IsReadableFile(path)) {
      errorText = "Unable to open the dictionary " + path;
      return false;
    }
  }
  m_pHunspell = std::make_unique<Hunspell>(affPath.c_str(), dicPath.c_str());
  // Every later ToDictionary and FromDictionary call uses this encoding.
  m_Encoding = m_pHunspell->get_dict_encoding();

  // Cleared so that opening a second time keeps no words from the first.
  m_WordList.clear();
  std::string contents;
  std::string reason;
  if (!ReadWordList(contents, reason)) {
    errorText = "Unable to open the word list: " + reason;
    return false;
  }
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string::npos)
      end = contents.size();
    const std::string word(TrimWhiteSpace(std::string_view(contents).substr(start, end - start)));
    if (!word.empty()) {
      m_WordList.insert(word);
      std::string converted;
      // A word that cannot be written in the dictionary's character set still counts through
      // m_WordList, though hunspell never learns it.
      if (ToDictionary(word, converted))
        m_pHunspell->add(converted);
    }
    // Steps past the newline; after the last line start passes the end and the loop stops.
    start = end + 1;
  }
  return true;
}

bool CSpellChecker::ReadWordList(std::string& contents, std::string& errorText) const
{
  const std::string& path = m_Settings.m_CustomDicFileName;
  std::string reason;
  // Any result other than Unreadable counts as success, and the reason is then dropped.
  if (ReadFileIfPresent(path, NO_SIZE_LIMIT, contents, reason) != FilePresence::Unreadable)
    return true;
  errorText = "cannot read " + path + ": " + reason;
  return false;
}

bool CSpellChecker::ToDictionary(const std::string& word, std::string& converted) const
{
  if (IsUtf8Name(m_Encoding)) {
    converted = word;
    return true;
  }
  return Convert(word, "UTF-8", m_Encoding, converted);
}

std::string CSpellChecker::FromDictionary(const std::string& word) const
{
  std::string converted;
  // When the conversion back fails, the suggestion comes back in the dictionary's own bytes.
  if (IsUtf8Name(m_Encoding) || !Convert(word, m_Encoding, "UTF-8", converted))
    return word;
  return converted;
}

bool CSpellChecker::IsCorrect(const std::string& word)
{
  // The user's list is searched first, in UTF-8, so it accepts words the dictionary's character
  // set cannot hold.
  if (m_WordList.contains(word))
    return true;
  std::string converted;
  return m_pHunspell != nullptr && ToDictionary(word, converted) && m_pHunspell->spell(converted);
}

std::vector<std::string> CSpellChecker::Suggest(const std::string& word)
{
  std::vector<std::string> suggestions;
  std::string converted;
  // Without hunspell, or for a word that will not convert, the result is no suggestions.
  if (m_pHunspell == nullptr || !ToDictionary(word, converted))
    return suggestions;
  for (const std::string& suggestion : m_pHunspell->suggest(converted))
    suggestions.push_back(FromDictionary(suggestion));
  return suggestions;
}

bool CSpellChecker::AddWord(const std::string& word, std::string& errorText)
{
  const std::string& path = m_Settings.m_CustomDicFileName;
  // The list is written anew with the word added: one that could not be read would
  // be replaced by the one word.
  std::string contents;
  if (!ReadWordList(contents, errorText))
    return false;
  // A last line without a newline gets one: "alpha" followed by "beta" becomes "alpha\nbeta\n".
  if (!contents.empty() && contents.back() != '\n')
    contents += '\n';
  contents += word + '\n';
  const std::string folder = DirectoryOf(path);
  // The folder is created when needed, and the file is written with mode 0600, readable and
  // writable only by its owner.
  if ((!folder.empty() && !EnsureDirectory(folder)) || !WriteFileAtomically(path, contents, 0600)) {
    errorText = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // The in-memory copies change only after the file was written.
  m_WordList.insert(word);
  std::string converted;
  if (m_pHunspell != nullptr && ToDictionary(word, converted))
    m_pHunspell->add(converted);
  return true;
}

std::vector<std::string> CSpellChecker::InstalledDictionaries(const std::string& folder)
{
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr)
    return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!EndsWith(name, ".dic"))
      continue;
    const std::string stem = name.substr(0, name.size() - 4);
    // A name is listed only when both its ".dic" and ".aff" files are readable.
    if (IsReadableFile(folder + "/" + name) && IsReadableFile(folder + "/" + stem + ".aff"))
      names.push_back(stem);
  }
  closedir(dir);
  // readdir gives entries in no set order, so the names are sorted.
  std::sort(names.begin(), names.end());
  return names;
}
