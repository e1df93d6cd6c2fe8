#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mail/CMimeHeader.h"

// One part of a MIME message: its header fields and either its body in transfer form
// or, for a multipart, its parts and boundary. Parsing keeps bodies as they are
// encoded, so a parsed message is written back without decoding anything.
class CMimePart
{
public:
  // Reads a part from text with CR LF line ends; any text gives some part.
  static CMimePart Parse(std::string_view crlfText);

  // Writes the header fields (folded as they are stored), the blank line and the body.
  void Write(std::string& out) const;
  void WriteHeaders(std::string& out) const;
  void WriteBody(std::string& out) const;

  const std::string* FindHeader(std::string_view name) const;
  // Replaces the field of that name, or adds it at the end.
  void SetHeader(std::string_view name, std::string value);
  void RemoveHeader(std::string_view name);

  bool IsMultipart() const { return !m_Boundary.empty(); }
  std::string MediaType() const;
  // The size of the whole part as written, near enough to reserve room for it.
  std::size_t WrittenSizeHint() const;

  // The body in transfer form; a part made from a file shares the encoded file's
  // body instead (m_pSharedBody), which then stands for m_Body.
  std::vector<CMimeHeader> m_Headers;
  std::string m_Body;
  std::shared_ptr<const std::string> m_pSharedBody;
  std::vector<CMimePart> m_Parts;
  std::string m_Boundary;

private:
  static CMimePart ParseAt(std::string_view crlfText, int depth);
};
