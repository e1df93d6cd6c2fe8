/*
 * Holds a message's four header texts and its body, each stored only up to its first NUL, with the
 * body also cut by CutUtf8 to MAX_BODY_BYTES without splitting a character. The constructor passes
 * every argument through the setters, so the same rules apply to it; CutHeadersAtNewline trims the
 * headers afterwards, and Clear resets to an empty message.
 */
#include "project/CMessageTexts.h"

#include "platform/TextEncoding.h"
#include "project/MessageFileFormat.h"
#include "project/ProjectLimits.h"

namespace {

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

CMessageTexts::CMessageTexts(std::string_view to, std::string_view from, std::string_view subject,
                             std::string_view attach, std::string_view body)
{
  SetTo(to);
  SetFrom(from);
  SetSubject(subject);
  SetAttach(attach);
  SetBody(body);
}

void CMessageTexts::SetTo(std::string_view text) { m_To = UpToNul(text); }

void CMessageTexts::SetFrom(std::string_view text) { m_From = UpToNul(text); }

void CMessageTexts::SetSubject(std::string_view text) { m_Subject = UpToNul(text); }

void CMessageTexts::SetAttach(std::string_view text) { m_Attach = UpToNul(text); }

// The NUL cut comes first, so bytes after a NUL never count toward the limit.
void CMessageTexts::SetBody(std::string_view text) { m_Body = CutUtf8(UpToNul(text), MAX_BODY_BYTES); }

void CMessageTexts::CutHeadersAtNewline()
{
  for (std::string* text : {&m_To, &m_From, &m_Subject, &m_Attach})
    CutAtNewline(*text);
}

void CMessageTexts::Clear() { *this = CMessageTexts(); }
