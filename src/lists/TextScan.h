#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Where the scan has not looked for the rarer character yet.
constexpr std::size_t NOT_SEARCHED = std::string_view::npos;

// The first of two characters in data[from, size), or size when neither is there.
// *pRare caches where the next "rare" one is (NOT_SEARCHED at first), so that a
// scan that calls this again and again looks for it once until it is passed.
inline std::size_t FindEither(const char* data, std::size_t size, std::size_t from, char common, char rare,
                              std::size_t* pRare)
{
  if (*pRare == NOT_SEARCHED || *pRare < from) {
    const void* found = std::memchr(data + from, rare, size - from);
    *pRare = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
  }
  const void* found = std::memchr(data + from, common, *pRare - from);
  return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : *pRare;
}
