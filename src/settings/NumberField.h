#pragma once

#include <string>
#include <string_view>

// A whole number typed into a field, read the way the settings dialogs read
// them: blanks around it are allowed, anything else that is not a digit refuses
// the field, and so does a number outside the field's range. m_Prompt is what the
// user is told when the field is refused.
struct CNumberField
{
  bool m_bValid = false;
  long long m_Value = 0;
  std::string m_Prompt;
};

CNumberField ReadIntField(std::string_view text, long long minimum, long long maximum);
// No sign allowed.
CNumberField ReadUnsignedField(std::string_view text, long long minimum, long long maximum);

// The prompt for a text field that holds more than maxChars characters.
std::string MaxCharsPrompt(std::size_t maxChars);
