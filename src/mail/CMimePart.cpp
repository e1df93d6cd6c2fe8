/*
 * Parses CRLF message text into a tree of CMimePart values and writes such a tree back out.
 * ParseAt splits off the header fields, then, for a multipart type with a usable boundary and a
 * depth below MAX_DEPTH, cuts the body at its delimiter lines and parses each piece as a child one
 * level deeper. Anything else stays as a single body. Write emits the headers, a blank line, then
 * either the body (the shared one when set) or each child between delimiter lines and a closing
 * delimiter. The header helpers match names without regard to case.
 */
#include "mail/CMimePart.h"

#include "mail/HeaderText.h"
#include "mail/MailCharset.h"
#include "platform/TextTools.h"

namespace {

// Deeper nesting than this is not a message anyone wrote; the rest stays one body.
constexpr int MAX_DEPTH = 32;

// The value of a parameter of a Content-Type value, unquoted; empty when absent.
std::string ParameterOf(std::string_view value, std::string_view wanted)
{
  // Parameters follow the first ';'. A parameter without '=' ends the search, and the result is
  // then empty.
  std::size_t i = value.find(';');
  while (i != std::string_view::npos && i < value.size()) {
    ++i;
    const std::size_t eq = value.find('=', i);
    if (eq == std::string_view::npos)
      return {};
    const std::string_view name = TrimWhiteSpace(value.substr(i, eq - i));
    std::size_t j = eq + 1;
    while (j < value.size() && (value[j] == ' ' || value[j] == '\t' || value[j] == '\r' || value[j] == '\n'))
      ++j;
    std::string parameter;
    if (j < value.size() && value[j] == '"') {
      // In a quoted value a backslash keeps the next character as it is. Example: boundary="a\"b"
      // gives a"b.
      for (++j; j < value.size() && value[j] != '"'; ++j) {
        if (value[j] == '\\' && j + 1 < value.size())
          ++j;
        parameter += value[j];
      }
      i = value.find(';', j);
    } else {
      const std::size_t end = value.find(';', j);
      parameter = std::string(TrimWhiteSpace(value.substr(j, end == std::string_view::npos ? end : end - j)));
      i = end;
    }
    if (EqualsIgnoringCase(name, wanted))
      return parameter;
  }
  return {};
}

// Where the header block ends: the header fields are the lines up to the first empty
// line; a line that is neither a field nor a continuation starts the body.
std::size_t ParseHeaders(std::string_view text, std::vector<CMimeHeader>& headers, std::size_t& bodyStart)
{
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find("\r\n", pos);
    const std::size_t lineEnd = eol == std::string_view::npos ? text.size() : eol;
    const std::size_t next = eol == std::string_view::npos ? text.size() : eol + 2;
    const std::string_view line = text.substr(pos, lineEnd - pos);
    if (line.empty()) {
      bodyStart = next;
      return pos;
    }
    // A continuation line keeps its CR LF and leading blank, so a folded value is stored as it
    // stood.
    if ((line[0] == ' ' || line[0] == '\t') && !headers.empty()) {
      headers.back().m_Value += "\r\n";
      headers.back().m_Value.append(line);
      pos = next;
      continue;
    }
    const std::size_t colon = line.find(':');
    std::string_view name = colon == std::string_view::npos ? std::string_view() : line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
      name.remove_suffix(1);
    // A line without a valid field name before a colon ends the headers with no blank line
    // consumed, so that line becomes the first line of the body.
    if (!IsValidHeaderName(name)) {
      bodyStart = pos;
      return pos;
    }
    std::string_view value = line.substr(colon + 1);
    if (!value.empty() && value[0] == ' ')
      value.remove_prefix(1);
    headers.push_back({std::string(name), std::string(value)});
    pos = next;
  }
  bodyStart = text.size();
  return pos;
}

}  // namespace

CMimePart CMimePart::Parse(std::string_view crlfText)
{
  return ParseAt(crlfText, 0);
}

CMimePart CMimePart::ParseAt(std::string_view text, int depth)
{
  CMimePart part;
  std::size_t bodyStart = 0;
  ParseHeaders(text, part.m_Headers, bodyStart);
  const std::string_view body = text.substr(bodyStart);

  const std::string* contentType = part.FindHeader("Content-Type");
  std::string boundary;
  // Only a multipart type below the depth limit is split; every other part keeps its body as raw
  // text.
  if (contentType != nullptr && depth < MAX_DEPTH && part.MediaType().rfind("multipart/", 0) == 0)
    boundary = ParameterOf(*contentType, "boundary");
  if (boundary.empty() || boundary.size() > 200) {
    part.m_Body = std::string(body);
    return part;
  }
  // A delimiter is "--boundary" at the start of a line; the line end before it
  // belongs to the delimiter.
  const std::string delimiter = "--" + boundary;
  std::vector<std::size_t> starts;  // where each delimiter line begins
  std::size_t closeAt = std::string_view::npos;
  std::size_t search = 0;
  while (search <= body.size()) {
    const std::size_t found = body.find(delimiter, search);
    if (found == std::string_view::npos)
      break;
    search = found + delimiter.size();
    // A delimiter counts only at the very start of the body or right after a CR LF; elsewhere the
    // text is skipped.
    if (found != 0 && (found < 2 || body.substr(found - 2, 2) != "\r\n"))
      continue;
    const bool closing = body.substr(search, 2) == "--";
    std::size_t after = closing ? search + 2 : search;
    while (after < body.size() && (body[after] == ' ' || body[after] == '\t'))
      ++after;
    // Blanks may follow the delimiter; after them the line must end, or the body must end.
    if (after < body.size() && body.substr(after, 2) != "\r\n")
      continue;  // "--boundary" followed by more text is not a delimiter
    starts.push_back(found);
    if (closing) {
      closeAt = found;
      break;
    }
  }
  // A body whose first delimiter is the closing one has no parts, so it is kept whole.
  if (starts.empty() || starts.front() == closeAt) {
    part.m_Body = std::string(body);
    return part;
  }
  part.m_Boundary = boundary;
  // Text before the first delimiter and after the closing one is not kept; Write puts none back.
  for (std::size_t k = 0; k < starts.size(); ++k) {
    if (starts[k] == closeAt)
      break;
    std::size_t from = body.find("\r\n", starts[k]);
    from = from == std::string_view::npos ? body.size() : from + 2;
    std::size_t to = k + 1 < starts.size() ? starts[k + 1] : body.size();
    // The CR LF before the next delimiter belongs to that delimiter and is cut off. Example:
    // "X\r\n--b" yields the part "X". A last part with no closing delimiter runs to the end of the
    // body.
    if (k + 1 < starts.size() && to >= 2 && to - 2 >= from)
      to -= 2;
    if (to < from)
      to = from;
    part.m_Parts.push_back(ParseAt(body.substr(from, to - from), depth + 1));
  }
  return part;
}

void CMimePart::WriteHeaders(std::string& out) const
{
  for (const auto& header : m_Headers) {
    out += header.m_Name;
    out += ": ";
    out += header.m_Value;
    out += "\r\n";
  }
}

void CMimePart::WriteBody(std::string& out) const
{
  if (!IsMultipart()) {
    out += m_pSharedBody ? *m_pSharedBody : m_Body;
    return;
  }
  for (const auto& child : m_Parts) {
    out += "--";
    out += m_Boundary;
    out += "\r\n";
    child.Write(out);
    // This CR LF becomes the line end that the next delimiter owns when the text is parsed again.
    out += "\r\n";
  }
  out += "--";
  out += m_Boundary;
  out += "--\r\n";
}

void CMimePart::Write(std::string& out) const
{
  WriteHeaders(out);
  out += "\r\n";
  WriteBody(out);
}

const std::string* CMimePart::FindHeader(std::string_view name) const
{
  for (const auto& header : m_Headers) {
    // The first match wins. The returned pointer goes into m_Headers, and it becomes invalid after
    // SetHeader adds a field or RemoveHeader erases one.
    if (EqualsIgnoringCase(header.m_Name, name))
      return &header.m_Value;
  }
  return nullptr;
}

void CMimePart::SetHeader(std::string_view name, std::string value)
{
  for (auto& header : m_Headers) {
    // Only the first field with this name is replaced; later duplicates stay.
    if (EqualsIgnoringCase(header.m_Name, name)) {
      header.m_Value = std::move(value);
      return;
    }
  }
  m_Headers.push_back({std::string(name), std::move(value)});
}

void CMimePart::RemoveHeader(std::string_view name)
{
  // Every field with the name is removed, not only the first.
  std::erase_if(m_Headers, [&](const CMimeHeader& header) { return EqualsIgnoringCase(header.m_Name, name); });
}

std::string CMimePart::MediaType() const
{
  const std::string* value = FindHeader("Content-Type");
  if (value == nullptr)
    return "text/plain";
  // Example: "Multipart/Mixed; boundary=x" gives "multipart/mixed".
  return AsciiLower(TrimWhiteSpace(std::string_view(*value).substr(0, value->find(';'))));
}

std::size_t CMimePart::WrittenSizeHint() const
{
  // A rough figure, not an exact size: 512 bytes per part for headers and delimiter lines, plus
  // the body, summed over the tree.
  std::size_t size = 512 + (m_pSharedBody ? m_pSharedBody->size() : m_Body.size());
  for (const auto& child : m_Parts)
    size += child.WrittenSizeHint();
  return size;
}
