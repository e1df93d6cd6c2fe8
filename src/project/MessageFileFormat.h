#pragma once

#include <string>
#include <string_view>

// The message file: "RQ4" on the first line, then the lines "To: ", "From: ",
// "Subject: " and "Attach: " with their texts, then the body as it is. Files of an
// older version start with the "To:" line and have no attachment line.
struct CMessageFileContents
{
  // A text the file does not give is one blank.
  std::string m_To = " ";
  std::string m_From = " ";
  std::string m_Subject = " ";
  std::string m_Attach = " ";
  std::string m_Body;
  // The From line is missing or its text shorter than one character.
  bool m_bFromMissing = true;
};

// Reads the text of a message file (already decoded to UTF-8).
CMessageFileContents ParseMessageFile(std::string_view text);

// The bytes of a message file; the header texts end at their first line break.
std::string FormatMessageFile(const std::string& to, const std::string& from, const std::string& subject,
                              const std::string& attach, const std::string& body);

// Ends the text at its first CR or LF.
void CutAtNewline(std::string& text);
