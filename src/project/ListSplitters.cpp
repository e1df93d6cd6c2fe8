#include "project/ListSplitters.h"

#include <utility>

namespace {

// Collects the values of one line, keeping at most a given number of them.
class CValueCollector
{
public:
  CValueCollector(std::vector<std::string>& values, std::size_t maxValues) : m_Values(values), m_Max(maxValues)
  {
    m_Values.clear();
  }

  void Add(char c) { m_Token += c; }
  void Add(std::string_view text) { m_Token.append(text); }
  bool Empty() const { return m_Token.empty(); }

  void Emit()
  {
    if (m_Count < m_Max)
      m_Values.push_back(std::move(m_Token));
    ++m_Count;
    m_Token.clear();
  }

  std::size_t Count() const { return m_Count; }

private:
  std::vector<std::string>& m_Values;
  std::size_t m_Max;
  std::size_t m_Count = 0;
  std::string m_Token;
};

}  // namespace

std::size_t SplitQuoted(std::string_view line, char delimiter, std::vector<std::string>& values,
                        std::size_t maxValues)
{
  CValueCollector collector(values, maxValues);
  bool inQuotes = false;
  bool fieldOpen = true;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (!inQuotes) {
      if (c == '"') {
        // A quote in the middle of a field starts a quoted part of it; an unclosed
        // one still ends in a value rather than losing its text.
        inQuotes = true;
        fieldOpen = true;
      } else if (c == delimiter) {
        collector.Emit();
        fieldOpen = true;
      } else {
        collector.Add(c);
        fieldOpen = true;
      }
    } else if (c == '"') {
      if (i + 1 < line.size() && line[i + 1] == '"') {
        collector.Add('"');
        ++i;
        continue;
      }
      collector.Emit();
      fieldOpen = false;
      inQuotes = false;
      ++i;  // the character after the closing quote, normally the delimiter
    } else {
      collector.Add(c);
    }
  }
  if (fieldOpen)
    collector.Emit();
  return collector.Count();
}

std::size_t SplitTab(std::string_view line, std::vector<std::string>& values, std::size_t maxValues)
{
  CValueCollector collector(values, maxValues);
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    std::string_view piece = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    const bool quoted = !piece.empty() && piece.front() == '"';
    if (quoted)
      piece.remove_prefix(1);
    if (!piece.empty() && piece.back() == '"')
      piece.remove_suffix(1);
    if (quoted) {
      for (std::size_t i = 0; i < piece.size(); ++i) {
        collector.Add(piece[i]);
        if (piece[i] == '"' && i + 1 < piece.size() && piece[i + 1] == '"')
          ++i;
      }
    } else {
      collector.Add(piece);
    }
    collector.Emit();
    if (tab == std::string_view::npos)
      break;
    start = tab + 1;
  }
  return collector.Count();
}

std::size_t SplitEudora(std::string_view line, std::vector<std::string>& values, std::size_t maxValues)
{
  CValueCollector collector(values, maxValues);
  // Further addresses after a comma are not read.
  const std::string_view text = line.substr(0, line.find(','));
  // "alias" and one separator character come before the nickname.
  constexpr std::size_t FIRST = 6;
  bool inQuotes = false;
  for (std::size_t i = FIRST; i < text.size(); ++i) {
    const char c = text[i];
    if (!inQuotes) {
      if (c == '"')
        inQuotes = true;
      else if (c == ' ' && collector.Count() == 0)
        collector.Emit();
      else
        collector.Add(c);
    } else if (c == '"') {
      collector.Emit();
      inQuotes = false;
      ++i;  // the blank after a quoted nickname
    } else {
      collector.Add(c);
    }
  }
  if (!collector.Empty())
    collector.Emit();
  return collector.Count();
}
