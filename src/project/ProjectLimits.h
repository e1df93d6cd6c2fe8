#pragma once

#include <cstddef>

// Sizes of the project's tables: the record status table has one slot per record,
// the field tables one entry per field, and the body holds this many bytes of text.
constexpr int MAX_RECORDS = 200000;
constexpr int MAX_FIELDS = 300;
constexpr std::size_t MAX_BODY_BYTES = 399999;
