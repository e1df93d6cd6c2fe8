/*
 * Produces random lowercase hex strings from a per-thread 64-bit Mersenne Twister seeded once from
 * std::random_device, and builds MIME boundaries from them.
 */
#include "mail/MimeIds.h"

#include <random>

std::string RandomHex(std::size_t hexDigits)
{
  static const char HEX[] = "0123456789abcdef";
  thread_local std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  std::string out;
  out.reserve(hexDigits);
  while (out.size() < hexDigits) {
    std::uint64_t bits = generator();
    // Each 64-bit draw supplies up to 16 hex digits, taken four bits at a time from the low end.
    for (int i = 0; i < 16 && out.size() < hexDigits; ++i, bits >>= 4)
      out += HEX[bits & 15];
  }
  return out;
}

std::string MakeBoundary()
{
  return "=_rq_" + RandomHex(32);
}
