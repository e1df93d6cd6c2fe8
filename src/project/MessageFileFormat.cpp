#include "project/MessageFileFormat.h"

#include "platform/TextTools.h"

namespace {

// Hands out the lines of a text one by one, each with its line end.
class CLineReader
{
public:
  explicit CLineReader(std::string_view text) : m_Text(text) {}

  std::string_view Next()
  {
    const std::size_t lf = m_Text.find('\n', m_Position);
    const std::size_t end = lf == std::string_view::npos ? m_Text.size() : lf + 1;
    const std::string_view line = m_Text.substr(m_Position, end - m_Position);
    m_Position = end;
    return line;
  }

  std::string_view Rest() const { return m_Text.substr(m_Position); }

private:
  std::string_view m_Text;
  std::size_t m_Position = 0;
};

// The text of a header line from a fixed position, without its line end; a line
// shorter than its label gives an empty text.
std::string TextAt(std::string_view line, std::size_t position)
{
  std::string text(line.size() > position ? line.substr(position) : std::string_view());
  CutAtNewline(text);
  return text;
}

// The From line counts as missing when its text and line end together are shorter
// than three characters; a line end counts as CR LF whether it was written so or not,
// so that a one-character From written with LF alone is kept like one with CR LF.
bool FromMissing(std::string_view line)
{
  std::size_t length = line.size() > 6 ? line.size() - 6 : 0;
  if (!line.empty() && line.back() == '\n' && (line.size() < 2 || line[line.size() - 2] != '\r'))
    ++length;
  return length < 3;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

void CutAtNewline(std::string& text)
{
  const auto end = text.find_first_of("\r\n");
  if (end != std::string::npos)
    text.resize(end);
}

CMessageFileContents ParseMessageFile(std::string_view text)
{
  CMessageFileContents contents;
  CLineReader reader(text);
  const std::string_view first = CLineReader(text).Next();
  if (StartsWith(first, "RQ4")) {
    // The texts stand at fixed places; the labels are not looked at.
    reader.Next();
    contents.m_To = TextAt(reader.Next(), 4);
    const std::string_view fromLine = reader.Next();
    contents.m_From = TextAt(fromLine, 6);
    contents.m_bFromMissing = FromMissing(fromLine);
    contents.m_Subject = TextAt(reader.Next(), 9);
    contents.m_Attach = std::string(TrimWhiteSpace(TextAt(reader.Next(), 8)));
  } else if (StartsWith(first, "To:")) {
    contents.m_To = TextAt(reader.Next(), 4);
    std::string_view line = reader.Next();
    if (StartsWith(line, "From:")) {
      contents.m_From = TextAt(line, 6);
      contents.m_bFromMissing = FromMissing(line);
      line = reader.Next();
    }
    // The line after the To and From lines is taken as the Subject line, or dropped.
    if (StartsWith(line, "Subject"))
      contents.m_Subject = TextAt(line, 9);
  }
  contents.m_Body = reader.Rest();
  return contents;
}

std::string FormatMessageFile(const std::string& to, const std::string& from, const std::string& subject,
                              const std::string& attach, const std::string& body)
{
  std::string texts[] = {to, from, subject, attach};
  for (std::string& t : texts)
    CutAtNewline(t);
  return "RQ4\r\nTo: " + texts[0] + "\r\nFrom: " + texts[1] + "\r\nSubject: " + texts[2] + "\r\nAttach: " + texts[3] +
         "\r\n" + body;
}
