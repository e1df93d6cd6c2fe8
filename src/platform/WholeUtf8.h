#pragma once

#include <cstddef>
#include <string_view>

// The length of bytes without a multi-byte UTF-8 character that their end cuts
// short: a file read only in part is judged by the whole characters it gave.
inline std::size_t WholeUtf8Length(std::string_view bytes)
{
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto b = static_cast<unsigned char>(bytes[size - back]);
    if ((b & 0xC0) == 0x80)
      continue;
    const std::size_t needed = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return needed > back ? size - back : size;
  }
  return size;
}
