/*
 * Checks typed text as a whole number within an inclusive range, giving either the value or the
 * prompt to show. The signed and unsigned readers differ only in whether one leading sign is
 * allowed.
 */
#include "settings/NumberField.h"

#include <charconv>

namespace {

const char* const PROMPT_INTEGER = "Please enter an integer.";
const char* const PROMPT_POSITIVE_INTEGER = "Please enter a positive integer.";

std::string_view TrimBlanks(std::string_view text)
{
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  // "  42\t" becomes "42", and text made only of blanks becomes empty.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

CNumberField ReadNumber(std::string_view text, long long minimum, long long maximum, bool bSigned)
{
  CNumberField field;
  const std::string_view digits = TrimBlanks(text);
  const char* const notNumber = bSigned ? PROMPT_INTEGER : PROMPT_POSITIVE_INTEGER;
  std::size_t start = 0;
  // For the unsigned reader, "-5" fails the digit test below and gets the positive-integer prompt
  // rather than the range one.
  if (bSigned && !digits.empty() && (digits[0] == '-' || digits[0] == '+'))
    start = 1;
  // Empty text, a lone "-" and "1.5" all stop here.
  if (digits.size() == start || digits.find_first_not_of("0123456789", start) != std::string_view::npos) {
    field.m_Prompt = notNumber;
    return field;
  }
  long long value = 0;
  // from_chars takes a minus sign but not a plus, so a leading "+" is skipped: "+7" reads as 7.
  const char* const begin = digits.data() + (digits[0] == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(begin, digits.data() + digits.size(), value);
  // Too many digits for any number is outside every range.
  if (error != std::errc() || end != digits.data() + digits.size() || value < minimum || value > maximum) {
    field.m_Prompt = "Please enter an integer between " + std::to_string(minimum) + " and " + std::to_string(maximum) + ".";
    return field;
  }
  field.m_bValid = true;
  field.m_Value = value;
  return field;
}

}  // namespace

CNumberField ReadIntField(std::string_view text, long long minimum, long long maximum)
{
  return ReadNumber(text, minimum, maximum, true);
}

CNumberField ReadUnsignedField(std::string_view text, long long minimum, long long maximum)
{
  return ReadNumber(text, minimum, maximum, false);
}

std::string MaxCharsPrompt(std::size_t maxChars)
{
  return "Please enter no more than " + std::to_string(maxChars) + " characters.";
}
