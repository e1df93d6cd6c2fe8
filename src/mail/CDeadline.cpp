/*
 * Reports a deadline's remaining time in milliseconds and its span as readable text.
 */
#include "mail/CDeadline.h"

#include <algorithm>
#include <climits>
#include <cstdio>

int CDeadline::LeftMs() const
{
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_At - std::chrono::steady_clock::now());
  // Clamping gives 0 once past and INT_MAX for far deadlines.
  return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}

std::string CDeadline::SpanText() const
{
  const long long ms = m_Span.count();
  if (ms == 1000)
    return "1 second";
  // Example: 120000 ms gives "2 minutes"; 1500 ms falls through to "1.5 seconds".
  if (ms % 60000 == 0)
    return std::to_string(ms / 60000) + (ms == 60000 ? " minute" : " minutes");
  if (ms % 1000 == 0)
    return std::to_string(ms / 1000) + " seconds";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f seconds", static_cast<double>(ms) / 1000.0);
  return text;
}
