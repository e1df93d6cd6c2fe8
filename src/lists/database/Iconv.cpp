/*
 * Converts a whole byte string with iconv through a 1024-byte buffer, appending each filled part,
 * and replaces each unconvertible unit with the replacement text.
 */
#include "lists/database/Iconv.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

std::string IconvAll(void* descriptor, std::string_view bytes, std::size_t skipBytes, std::string_view replacement)
{
  auto cd = static_cast<iconv_t>(descriptor);
  // Resets the descriptor's shift state so nothing left by an earlier conversion affects this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char buffer[1024];
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    // E2BIG only means the buffer filled; the loop goes on after its content is appended. Any
    // other error skips input: with skipBytes 2 and one byte left, only that one byte is skipped.
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      const std::size_t skip = std::min(skipBytes, inLeft);
      in += skip;
      inLeft -= skip;
      out += replacement;
      // Resets the shift state after the skip so conversion restarts from the initial state.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}
