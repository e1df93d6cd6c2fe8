/*
 * Reads a dBASE or FoxPro table in place. The constructor measures both files and parses the
 * header once. Field descriptors become CField entries with byte offsets into a record, the
 * language byte picks a code page, and the memo header gives the block size. ReadRecord loads one
 * record into m_Record. Value then decodes a field of that buffer by its type letter, following
 * memo pointers through MemoValue and ReadMemo, and converts text to UTF-8 with the table's code
 * page.
 */
#include "lists/database/CDbfTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "lists/database/CDaoException.h"
#include "lists/database/TableFileBytes.h"

namespace {

constexpr std::size_t FILE_HEADER_SIZE = 32;
constexpr std::size_t FIELD_DESCRIPTOR_SIZE = 32;
constexpr char HEADER_END = 0x0D;
constexpr unsigned char FLAG_SYSTEM = 0x01;
constexpr unsigned char FLAG_NULLABLE = 0x02;
constexpr unsigned char FLAG_BINARY = 0x04;
constexpr std::int64_t JULIAN_DAY_OF_1970 = 2440588;
constexpr int CP_DOS_US = 437;

// Big-endian read, used for the lengths in FoxPro memo block heads.
std::uint32_t Be32(const unsigned char* p)
{
  return static_cast<std::uint32_t>(p[3]) | static_cast<std::uint32_t>(p[2]) << 8 |
         static_cast<std::uint32_t>(p[1]) << 16 | static_cast<std::uint32_t>(p[0]) << 24;
}
// Low half first, from two Le32 reads.
std::uint64_t Le64(const unsigned char* p)
{
  return static_cast<std::uint64_t>(Le32(p)) | static_cast<std::uint64_t>(Le32(p + 4)) << 32;
}

// Gives 0 for a null stream or when seeking or telling fails, so a memo of size 0 fails every
// later bounds check in ReadMemo.
std::uint64_t FileSize(std::FILE* file)
{
  if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0)
    return 0;
  const long size = std::ftell(file);
  return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

// The code page a table's language-driver byte names; a table without one was
// written by a DOS program.
int LanguageDriverCodePage(unsigned char ldid)
{
  // Any byte not listed falls back to CP_DOS_US.
  switch (ldid) {
  case 0x02: case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14: case 0x16: case 0x1A:
  case 0x1D: case 0x25: case 0x37:
    return 850;
  case 0x03: case 0x57: case 0x58: case 0x59:
    return 1252;
  case 0x08: case 0x17: case 0x66:
    return 865;
  case 0x13: case 0x7B:
    return 932;
  case 0x1C:
    return 863;
  case 0x1F: case 0x22: case 0x23: case 0x40: case 0x64: case 0x87:
    return 852;
  case 0x24:
    return 860;
  case 0x26: case 0x65:
    return 866;
  case 0x4D: case 0x7A:
    return 936;
  case 0x4E: case 0x79:
    return 949;
  case 0x4F: case 0x78:
    return 950;
  case 0x50: case 0x7C:
    return 874;
  case 0x67:
    return 861;
  case 0x6A: case 0x86:
    return 737;
  case 0x6B: case 0x88:
    return 857;
  case 0xC8:
    return 1250;
  case 0xC9:
    return 1251;
  case 0xCA:
    return 1254;
  case 0xCB:
    return 1253;
  case 0xCC:
    return 1257;
  default:
    return CP_DOS_US;
  }
}

std::string_view TrimRight(std::string_view s)
{
  // Strips the blank or NUL padding of fixed-width fields; leading blanks stay.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
    s.remove_suffix(1);
  return s;
}

bool AllDigits(std::string_view s)
{
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

CFieldValue DateValue(std::string_view text)
{
  // Eight digits, year then month then day; blank or partly blank text gives a null value.
  if (text.size() != 8 || !AllDigits(text))
    return {};
  CDateTime d;
  d.m_Year = std::stoi(std::string(text.substr(0, 4)));
  d.m_Month = std::stoi(std::string(text.substr(4, 2)));
  d.m_Day = std::stoi(std::string(text.substr(6, 2)));
  if (d.m_Year == 0 || d.m_Month < 1 || d.m_Month > 12 || d.m_Day < 1 || d.m_Day > 31)
    return {};
  return CFieldValue::Date(d);
}

CFieldValue DateTimeValue(const unsigned char* p)
{
  // Eight bytes: a Julian day number, then milliseconds since midnight; both zero marks an empty
  // value.
  const std::uint32_t julianDay = Le32(p);
  const std::uint32_t milliseconds = Le32(p + 4);
  if (julianDay == 0 && milliseconds == 0)
    return {};
  // Rounded to the nearest second and held within the day: 43200000 gives 43200, and 86399600
  // rounds to 86400 and is held at 86399.
  const auto seconds = static_cast<int>(std::min<std::uint32_t>((milliseconds + 500) / 1000, 86399));
  // Day 2440589 becomes day 1 after 1970-01-01.
  return CFieldValue::Date(CDateTime::FromUnixDays(static_cast<std::int64_t>(julianDay) - JULIAN_DAY_OF_1970, seconds));
}

CFieldValue LogicalValue(char c)
{
  // Any other byte, a blank among them, gives a null value.
  switch (c) {
  case 'T': case 't': case 'Y': case 'y':
    return CFieldValue::Boolean(true);
  case 'F': case 'f': case 'N': case 'n':
    return CFieldValue::Boolean(false);
  default:
    return {};
  }
}

double DoubleAt(const unsigned char* p)
{
  const std::uint64_t bits = Le64(p);
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

bool IsVisualFoxProVersion(unsigned char version)
{
  return version == 0x30 || version == 0x31 || version == 0x32;
}

CDaoException Damaged(const std::string& what)
{
  return CDaoException("The table file is damaged: " + what + ".");
}

}  // namespace

bool CDbfTable::IsFoxProVersion(unsigned char version)
{
  return IsVisualFoxProVersion(version) || version == 0xF5 || version == 0xFB;
}

CDbfTable::CDbfTable(FilePtr dbf, FilePtr memo) : m_Dbf(std::move(dbf)), m_Memo(std::move(memo))
{
  // Both sizes are needed before ReadHeader, which checks the header length and record count
  // against the file size.
  m_FileSize = FileSize(m_Dbf.get());
  m_MemoSize = FileSize(m_Memo.get());
  ReadHeader();
}

void CDbfTable::ReadHeader()
{
  unsigned char header[FILE_HEADER_SIZE];
  if (!ReadAt(m_Dbf.get(), 0, header, sizeof header))
    throw CDaoException("The file is not a dBASE or FoxPro table.");
  m_Version = header[0];
  // The low three bits give the level checked below; Visual FoxPro versions pass whatever their
  // level.
  const int level = m_Version & 0x07;
  const bool visualFoxPro = IsVisualFoxProVersion(m_Version);
  if (level == 4)
    throw CDaoException("dBASE 7 tables cannot be read; save the table in dBASE 5 or FoxPro form.");
  // Level 2 would be dBASE II, whose header is laid out otherwise.
  if (!visualFoxPro && level != 3 && level != 5)
    throw CDaoException("The file is not a dBASE or FoxPro table.");
  // Bytes 8 and 10 hold the header length and the record length; byte 29 is the language byte.
  m_HeaderLength = Le16(header + 8);
  m_RecordLength = Le16(header + 10);
  // The header needs its 32 bytes plus a terminator. Keeping it no longer than the file also keeps
  // the subtraction for the record count below from wrapping.
  if (m_HeaderLength < FILE_HEADER_SIZE + 1 || m_RecordLength < 1 || m_HeaderLength > m_FileSize)
    throw Damaged("its header is not valid");
  m_CodePage = std::make_unique<CCodePage>(LanguageDriverCodePage(header[29]));

  std::string descriptors(m_HeaderLength - FILE_HEADER_SIZE, '\0');
  if (!ReadAt(m_Dbf.get(), FILE_HEADER_SIZE, descriptors.data(), descriptors.size()))
    throw Damaged("its header is cut short");
  int offset = 1;  // after the deletion mark
  // Null-flag bits are handed out in field order across the table: one per nullable field, and one
  // more per 'V' or 'Q' field.
  int bit = 0;
  // The loop stops at the terminator or when a full descriptor no longer fits.
  for (std::size_t pos = 0; pos + FIELD_DESCRIPTOR_SIZE <= descriptors.size() && descriptors[pos] != HEADER_END;
       pos += FIELD_DESCRIPTOR_SIZE) {
    const auto* d = reinterpret_cast<const unsigned char*>(descriptors.data() + pos);
    CField field;
    // The name is the first 11 bytes, cut at the first NUL and stripped of trailing blanks.
    field.m_Name = m_CodePage->ToUtf8(TrimRight(std::string_view(descriptors.data() + pos, 11).substr(
        0, std::string_view(descriptors.data() + pos, 11).find('\0'))));
    field.m_Type = static_cast<char>(std::toupper(d[11]));
    field.m_Length = d[16];
    field.m_Decimals = d[17];
    // Character fields longer than 255 keep the high byte of their length in the decimals.
    if (field.m_Type == 'C') {
      // Example: a length byte of 44 and a decimals byte of 1 give 44 | 256 = 300 bytes.
      field.m_Length |= field.m_Decimals << 8;
      field.m_Decimals = 0;
    }
    field.m_Offset = offset;
    field.m_bBinary = (d[18] & FLAG_BINARY) != 0;
    // The offset grows before the skip below, so system and null-flag fields still take up their
    // bytes in the record.
    offset += field.m_Length;
    // Every field offset Value uses therefore lies inside m_Record.
    if (static_cast<std::uint32_t>(offset) > m_RecordLength)
      throw Damaged("its fields do not fit its records");
    // The '0' field, which holds the null flags, is kept for NullFlag; it and every system field
    // stay out of the field list.
    if (field.m_Type == '0' || (d[18] & FLAG_SYSTEM) != 0) {
      if (field.m_Type == '0')
        m_NullFlags = field;
      continue;
    }
    // Outside Visual FoxPro the bits stay -1 and NullFlag reports false.
    if ((d[18] & FLAG_NULLABLE) != 0 && visualFoxPro)
      field.m_NullBit = bit++;
    if ((field.m_Type == 'V' || field.m_Type == 'Q') && visualFoxPro)
      field.m_VarLengthBit = bit++;
    m_Fields.push_back(field);
  }

  // A table cut short holds fewer records than its header says.
  const std::uint64_t available = (m_FileSize - m_HeaderLength) / m_RecordLength;
  // Example: a 1000-byte file with a 200-byte header and 50-byte records holds 16 whole records,
  // so a header claiming 20 yields 16.
  m_RecordCount = static_cast<long>(std::min<std::uint64_t>(Le32(header + 4), available));

  m_bFoxProMemo = IsFoxProVersion(m_Version);
  unsigned char memoHeader[22];
  // With no memo stream, a memo file too short for its header, or a stored size of 0, the block
  // size stays 512.
  if (m_Memo && ReadAt(m_Memo.get(), 0, memoHeader, sizeof memoHeader)) {
    // The .fpt layout holds the block size big-endian at bytes 6 and 7; the .dbt layout holds it
    // little-endian at byte 20.
    const std::uint32_t size = m_bFoxProMemo ? static_cast<std::uint32_t>(memoHeader[6] << 8 | memoHeader[7])
                                             : Le16(memoHeader + 20);
    // dBASE III memo files always use 512-byte blocks.
    if (size != 0 && (m_bFoxProMemo || m_Version != 0x83))
      m_MemoBlockSize = size;
  }
}

bool CDbfTable::ReadRecord(long index)
{
  if (index < 0 || index >= m_RecordCount)
    throw CDaoException::NoCurrentRecord();
  m_Record.resize(m_RecordLength);
  // Records lie back to back after the header: record 3, with a 200-byte header and 50-byte
  // records, starts at byte 350.
  if (!ReadAt(m_Dbf.get(), m_HeaderLength + static_cast<std::uint64_t>(index) * m_RecordLength, m_Record.data(),
              m_RecordLength))
    throw Damaged("a record cannot be read");
  // A deleted record is still loaded; only the result marks it.
  return m_Record[0] != '*';
}

bool CDbfTable::NullFlag(int bit) const
{
  // With no null-flags field its length is 0, so every bit is out of range and nothing reads as
  // null; a bit of -1 does the same.
  if (bit < 0 || bit / 8 >= m_NullFlags.m_Length || m_Record.empty())
    return false;
  // Example: bit 10 is bit 2 of the second byte of the null-flags field.
  const auto flags = static_cast<unsigned char>(m_Record[static_cast<std::size_t>(m_NullFlags.m_Offset + bit / 8)]);
  return ((flags >> (bit % 8)) & 1) != 0;
}

CFieldValue CDbfTable::Value(int index) const
{
  if (index < 0 || index >= static_cast<int>(m_Fields.size()) || m_Record.empty())
    throw CDaoException::NoSuchField();
  const CField& field = m_Fields[static_cast<std::size_t>(index)];
  if (NullFlag(field.m_NullBit))
    return {};
  const char* data = m_Record.data() + field.m_Offset;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  std::string_view text(data, static_cast<std::size_t>(field.m_Length));
  switch (field.m_Type) {
  case 'C':
  case 'V':
    // The set bit means the value is shorter than the field, with its length in the field's last
    // byte. A 10-byte field ending in 3 keeps 3 bytes, and the length never covers that last byte.
    if (NullFlag(field.m_VarLengthBit) && !text.empty())
      text = text.substr(0, std::min<std::size_t>(bytes[field.m_Length - 1], text.size() - 1));
    return CFieldValue::Text(m_CodePage->ToUtf8(TrimRight(text)));
  case 'N':
  case 'F':
    // Stored as text; Number trims and normalises it.
    return CFieldValue::Number(text);
  case 'D':
    return DateValue(text);
  case 'L':
    return field.m_Length > 0 ? LogicalValue(data[0]) : CFieldValue();
  case 'I':
    // A field of any other width gives null instead of being read past its end.
    return field.m_Length == 4 ? CFieldValue::Integer(static_cast<std::int32_t>(Le32(bytes))) : CFieldValue();
  case 'Y':
    return field.m_Length == 8 ? CFieldValue::Currency(static_cast<std::int64_t>(Le64(bytes))) : CFieldValue();
  case 'T':
    return field.m_Length == 8 ? DateTimeValue(bytes) : CFieldValue();
  case 'B':
    // A Visual FoxPro double; in dBASE the same letter is a binary memo.
    if (field.m_Length == 8 && IsVisualFoxProVersion(m_Version))
      return CFieldValue::Double(DoubleAt(bytes));
    // Any other 'B' field holds a memo pointer.
    return MemoValue(field, data);
  case 'M':
  case 'G':
  case 'P':
    return MemoValue(field, data);
  case 'Q':
    // The content is not read; only its kind is reported.
    return CFieldValue::Binary();
  default:
    return CFieldValue::Text(m_CodePage->ToUtf8(TrimRight(text)));
  }
}

CFieldValue CDbfTable::MemoValue(const CField& field, const char* data) const
{
  std::uint32_t block = 0;
  // Four bytes hold the block number as a little-endian integer. Wider fields hold it as decimal
  // digits padded with blanks.
  if (field.m_Length == 4) {
    block = Le32(reinterpret_cast<const unsigned char*>(data));
  } else {
    std::string_view digits(data, static_cast<std::size_t>(field.m_Length));
    while (!digits.empty() && digits.front() == ' ')
      digits.remove_prefix(1);
    digits = TrimRight(digits);
    // At most nine digits, so the number always fits 32 bits.
    if (!AllDigits(digits) || digits.size() > 9)
      return {};
    block = static_cast<std::uint32_t>(std::stoul(std::string(digits)));
  }
  // Block 0 means the field has no memo.
  if (block == 0)
    return {};
  // Other memo kinds report binary without touching the memo file, so they need none.
  if (field.m_Type != 'M' || field.m_bBinary)
    return CFieldValue::Binary();
  return CFieldValue::Text(m_CodePage->ToUtf8(ReadMemo(block)));
}

std::string CDbfTable::ReadMemo(std::uint32_t block) const
{
  // A table with no memo file fails only here, when a text memo is first read.
  if (!m_Memo)
    throw CDaoException("The memo file of the table cannot be found.");
  // Block 3 with 64-byte blocks starts at byte 192.
  const std::uint64_t offset = static_cast<std::uint64_t>(block) * m_MemoBlockSize;
  unsigned char head[8];
  if (offset >= m_MemoSize || !ReadAt(m_Memo.get(), offset, head, sizeof head))
    throw CDaoException("The memo file of the table is damaged.");
  const std::uint64_t room = m_MemoSize - offset;
  std::uint64_t start = offset + sizeof head;
  std::uint64_t length = 0;
  bool toEndMark = false;
  if (m_bFoxProMemo) {
    // FoxPro heads hold the text length big-endian at bytes 4 to 7, and the text follows the
    // 8-byte head.
    length = Be32(head + 4);
  } else if (head[0] == 0xFF && head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00) {
    // dBASE IV: the length counts the eight bytes of the block header.
    length = std::max<std::uint32_t>(Le32(head + 4), 8) - 8;
  } else {
    // dBASE III: the text runs to an end-of-file mark.
    start = offset;
    // The text starts at the block itself, with no head.
    length = room;
    toEndMark = true;
  }
  // The length is capped by the bytes left after start and by MAX_MEMO_LENGTH; a dBASE IV length
  // below 8 has already become 0 above.
  length = std::min<std::uint64_t>({length, m_MemoSize - std::min(start, m_MemoSize), MAX_MEMO_LENGTH});
  std::string text(static_cast<std::size_t>(length), '\0');
  if (length > 0 && !ReadAt(m_Memo.get(), start, text.data(), text.size()))
    throw CDaoException("The memo file of the table is damaged.");
  if (toEndMark)
    text.resize(std::min(text.find('\x1A'), text.size()));
  return text;
}
