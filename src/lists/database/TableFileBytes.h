#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// What the readers of binary database files (dBASE, FoxPro, Paradox, Excel, Lotus) share.

// A memo longer than this is cut; no list value needs more.
constexpr std::uint32_t MAX_MEMO_LENGTH = 1u << 20;

inline std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

inline std::uint32_t Le32(const unsigned char* p)
{
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads exactly length bytes at offset; false when the file does not hold them.
bool ReadAt(std::FILE* file, std::uint64_t offset, void* buffer, std::size_t length);
