#pragma once

#include <exception>
#include <string>

#include "mail/CMailError.h"

// Carries a CMailError from the step that failed up to the call of the mail
// component, which turns it back into a value; it never leaves the mail layer.
class CMailFailure : public std::exception
{
public:
  CMailFailure(EMailErrorKind kind, std::string text) { m_Error = {kind, 0, "", std::move(text)}; }
  CMailFailure(EMailErrorKind kind, std::string text, int replyCode, std::string replyText)
  {
    m_Error = {kind, replyCode, std::move(replyText), std::move(text)};
  }

  const CMailError& Error() const { return m_Error; }
  const char* what() const noexcept override { return m_Error.m_Text.c_str(); }

private:
  CMailError m_Error;
};
