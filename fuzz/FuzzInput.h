#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "lists/database/CDaoException.h"
#include "lists/database/FilePtr.h"
#include "lists/database/VariantToText.h"

// A read-only stream over part of the fuzz input; null for an empty part.
inline FilePtr MemoryFile(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return nullptr;
  return FilePtr(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"));
}

// Reads up to 1000 records of a table reader and the text of each of their values,
// as a list does; a failure of one value is the reader's answer, not a fault.
template <typename Table>
void ReadEveryValue(Table& table, long records, std::size_t fields)
{
  const long count = records < 1000 ? records : 1000;
  for (long i = 0; i < count; ++i) {
    table.ReadRecord(i);
    for (std::size_t j = 0; j < fields; ++j) {
      try {
        (void)VariantToText(table.Value(static_cast<int>(j)));
      } catch (const CDaoException&) {
      }
    }
  }
}
