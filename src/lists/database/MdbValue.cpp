#include "lists/database/MdbValue.h"

#include <cstring>
#include <memory>

#include "lists/database/AccessDate.h"

namespace {

template <typename T>
T Raw(const MdbHandle* mdb, int start)
{
  T value;
  std::memcpy(&value, mdb->pg_buf + start, sizeof value);
  return value;
}

// A string the library allocated.
CFieldValue TextOf(char* text)
{
  std::unique_ptr<char, decltype(&g_free)> owned(text, &g_free);
  return owned ? CFieldValue::Text(owned.get()) : CFieldValue();
}

// An exact number: a sign byte, then a 128-bit magnitude as four 32-bit words,
// each little-endian, the most significant word first.
CFieldValue NumericValue(const MdbHandle* mdb, int start, int scale)
{
  std::uint32_t words[4];
  for (int word = 0; word < 4; ++word)
    words[word] = Raw<std::uint32_t>(mdb, start + 1 + 4 * word);
  std::string digits;
  // Long division by ten, most significant word first, until nothing is left.
  bool nonZero = true;
  while (nonZero) {
    std::uint64_t remainder = 0;
    nonZero = false;
    for (std::uint32_t& w : words) {
      const std::uint64_t current = remainder << 32 | w;
      w = static_cast<std::uint32_t>(current / 10);
      remainder = current % 10;
      nonZero = nonZero || w != 0;
    }
    digits.insert(digits.begin(), static_cast<char>('0' + remainder));
  }
  if (scale > 0) {
    if (static_cast<int>(digits.size()) <= scale)
      digits.insert(0, static_cast<std::size_t>(scale) - digits.size() + 1, '0');
    digits.insert(digits.size() - static_cast<std::size_t>(scale), ".");
  }
  if ((mdb->pg_buf[start] & 0x80) != 0)
    digits.insert(0, "-");
  return CFieldValue::Number(digits);
}

}  // namespace

CFieldValue DecodeMdbValue(MdbHandle* mdb, const MdbColumn& column)
{
  const int start = column.cur_value_start;
  const int length = column.cur_value_len;
  // A Boolean is held in the row's null mask: a set bit (no "null") means true.
  if (column.col_type == MDB_BOOL)
    return CFieldValue::Boolean(length == 0);
  if (length == 0)
    return {};
  if (start < 0 || start + length > static_cast<int>(sizeof mdb->pg_buf))
    return {};
  switch (column.col_type) {
  case MDB_BYTE:
    return CFieldValue::Integer(Raw<std::uint8_t>(mdb, start));
  case MDB_INT:
    return length >= 2 ? CFieldValue::Integer(Raw<std::int16_t>(mdb, start)) : CFieldValue();
  case MDB_LONGINT:
    return length >= 4 ? CFieldValue::Integer(Raw<std::int32_t>(mdb, start)) : CFieldValue();
  case MDB_MONEY:
    return length >= 8 ? CFieldValue::Currency(Raw<std::int64_t>(mdb, start)) : CFieldValue();
  case MDB_FLOAT:
    return length >= 4 ? CFieldValue::Single(Raw<float>(mdb, start)) : CFieldValue();
  case MDB_DOUBLE:
    return length >= 8 ? CFieldValue::Double(Raw<double>(mdb, start)) : CFieldValue();
  case MDB_DATETIME:
    return length >= 8 ? CFieldValue::Date(AccessDateTime(Raw<double>(mdb, start))) : CFieldValue();
  case MDB_NUMERIC:
    return length >= 17 ? NumericValue(mdb, start, column.col_scale) : CFieldValue();
  case MDB_TEXT:
  case MDB_MEMO:
  case MDB_REPID:
    return TextOf(mdb_col_to_string(mdb, mdb->pg_buf, start, column.col_type, length));
  default:
    // OLE objects, binary data and attachments.
    return CFieldValue::Binary();
  }
}
