#pragma once

#include <cstddef>

// Sizes of the tables a list fills: the record status table has one slot per record
// and the field tables one entry per field.
constexpr int MAX_RECORDS = 200000;
constexpr int MAX_FIELDS = 300;
// Readers that count records by reading them count this far: one record beyond
// the limit tells that the list goes on, so that the user can be told.
constexpr int COUNTED_RECORDS = MAX_RECORDS + 1;
// The longest first line of a delimited list that is read for its field names:
// MAX_FIELDS names as long as a merge field's name can be (15999 bytes), with
// their quotes and delimiters. A longer line cannot be a list's field names, and is
// refused before it is held in memory.
constexpr std::size_t MAX_HEADER_BYTES = static_cast<std::size_t>(MAX_FIELDS) * 16002;
