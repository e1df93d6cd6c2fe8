#pragma once

#include <string>
#include <string_view>

// The message of a project: its four header lines (To, From, Subject, Attach) and
// its body. Each text handed in ends at a NUL byte, as the zero-terminated texts of
// the Windows program did; the body keeps at most MAX_BODY_BYTES bytes, cut at a
// character boundary.
class CMessageTexts
{
public:
  CMessageTexts() = default;
  CMessageTexts(std::string_view to, std::string_view from, std::string_view subject, std::string_view attach,
                std::string_view body);

  void SetTo(std::string_view text);
  void SetFrom(std::string_view text);
  void SetSubject(std::string_view text);
  void SetAttach(std::string_view text);
  void SetBody(std::string_view text);
  const std::string& GetTo() const { return m_To; }
  const std::string& GetFrom() const { return m_From; }
  const std::string& GetSubject() const { return m_Subject; }
  const std::string& GetAttach() const { return m_Attach; }
  const std::string& GetBody() const { return m_Body; }

  // The header lines as a message file holds them: each up to its first line break.
  void CutHeadersAtNewline();
  void Clear();

private:
  std::string m_To;
  std::string m_From;
  std::string m_Subject;
  std::string m_Attach;
  std::string m_Body;
};
