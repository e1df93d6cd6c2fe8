#include "lists/ListSplitters.h"

#include <algorithm>

#include "lists/TextScan.h"

namespace {

// Collects the values of one line into the caller's strings, keeping at most a given
// number of them. The strings are reused from one line to the next, so that reading
// a list record by record does not allocate its values anew each time.
class CValueCollector
{
public:
  CValueCollector(std::vector<std::string>& values, std::size_t maxValues) : m_Values(values), m_Max(maxValues)
  {
    Begin();
  }

  void Add(char c) { m_pToken->push_back(c); }
  void Add(std::string_view text) { m_pToken->append(text); }
  bool Empty() const { return m_pToken->empty(); }

  void Emit()
  {
    ++m_Count;
    Begin();
  }

  // The number of values the line holds; the caller's table keeps the first ones.
  std::size_t Finish()
  {
    m_Values.resize(std::min(m_Count, m_Max));
    return m_Count;
  }

  std::size_t Count() const { return m_Count; }

private:
  void Begin()
  {
    if (m_Count < m_Max) {
      if (m_Values.size() <= m_Count)
        m_Values.emplace_back();
      m_pToken = &m_Values[m_Count];
    } else {
      m_pToken = &m_Beyond;
    }
    m_pToken->clear();
  }

  std::vector<std::string>& m_Values;
  std::size_t m_Max;
  std::size_t m_Count = 0;
  std::string* m_pToken = nullptr;
  std::string m_Beyond;  // values past the table, counted and not kept
};

}  // namespace

std::size_t SplitQuoted(std::string_view line, char delimiter, std::vector<std::string>& values,
                        std::size_t maxValues)
{
  CValueCollector collector(values, maxValues);
  bool fieldOpen = true;
  const std::size_t size = line.size();
  std::size_t nextQuote = NOT_SEARCHED;
  std::size_t i = 0;
  while (i < size) {
    // Outside quotes: plain text up to the next delimiter or quote.
    const std::size_t stop = FindEither(line.data(), size, i, delimiter, '"', &nextQuote);
    if (stop > i) {
      collector.Add(line.substr(i, stop - i));
      fieldOpen = true;
    }
    if (stop == size)
      break;
    if (line[stop] == delimiter) {
      collector.Emit();
      fieldOpen = true;
      i = stop + 1;
      continue;
    }
    // A quote in the middle of a field starts a quoted part of it; an unclosed one
    // still ends in a value rather than losing its text.
    fieldOpen = true;
    i = stop + 1;
    for (;;) {
      const std::size_t quote = line.find('"', i);
      if (quote == std::string_view::npos) {
        collector.Add(line.substr(i));
        i = size;
        break;
      }
      collector.Add(line.substr(i, quote - i));
      if (quote + 1 < size && line[quote + 1] == '"') {
        collector.Add('"');
        i = quote + 2;
        continue;
      }
      collector.Emit();
      fieldOpen = false;
      i = quote + 2;  // past the character after the closing quote, normally the delimiter
      break;
    }
  }
  if (fieldOpen)
    collector.Emit();
  return collector.Finish();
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
  return collector.Finish();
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
  return collector.Finish();
}
