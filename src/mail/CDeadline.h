#pragma once

#include <chrono>
#include <string>

// The moment by which a whole step must be done: a server that answers a byte at a
// time still has to finish within it.
class CDeadline
{
public:
  explicit CDeadline(std::chrono::milliseconds span)
      : m_At(std::chrono::steady_clock::now() + span), m_Span(span)
  {
  }

  static CDeadline AfterMs(int ms) { return CDeadline(std::chrono::milliseconds(ms)); }

  // Milliseconds left, 0 once it has passed; fits a poll() argument.
  int LeftMs() const;
  bool Passed() const { return LeftMs() == 0; }
  // The span as people read it: "30 seconds", "1 second", "0.5 seconds", "10 minutes".
  std::string SpanText() const;

private:
  std::chrono::steady_clock::time_point m_At;
  std::chrono::milliseconds m_Span;
};
