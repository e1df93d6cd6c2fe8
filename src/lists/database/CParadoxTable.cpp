#include "lists/database/CParadoxTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "lists/database/CDaoException.h"
#include "lists/database/TableFileBytes.h"

namespace {

constexpr int CP_DOS_US = 437;
constexpr std::int64_t DAY_ONE_UNIX_DAYS = -719162;  // day 1 is 0001-01-01
constexpr std::size_t BLOB_INFO_SIZE = 10;            // offset, size and modification number
constexpr unsigned char SINGLE_BLOB_BLOCK = 2;
constexpr unsigned char SUBALLOCATED_BLOCK = 3;
constexpr long MIN_HEADER_SIZE = 0x58;
constexpr long MAX_PARADOX_FIELDS = 255;
// Where a header keeps its encryption: the first field, or, when that holds the
// marker below in a table of version 4 or later, the data header's field.
constexpr long ENCRYPTION_OFFSET = 0x25;
constexpr long DATA_ENCRYPTION_OFFSET = 0x5C;
constexpr std::uint32_t SEE_DATA_HEADER = 0xFF00FF00u;
constexpr long FILE_VERSION_OFFSET = 0x39;
constexpr unsigned char FIRST_DATA_HEADER_VERSION = 5;

// Tables and secondary indexes of version 4 and later have a data header after the
// common one; the library reads its encryption field only there.
bool HasDataHeader(const unsigned char* head)
{
  const unsigned char type = head[4];
  return head[FILE_VERSION_OFFSET] >= FIRST_DATA_HEADER_VERSION &&
         (type == 0 || type == 2 || type == 3 || type == 5 || type == 6 || type == 8);
}

// Paradox stores numbers big-endian with the sign bit inverted, so that their bytes
// sort as the numbers do; all bytes zero is a null. Negative numbers have every
// bit inverted (doubles) or only the sign bit cleared (integers, two's complement).
std::optional<std::uint64_t> StoredBits(const char* data, int length)
{
  std::uint64_t raw = 0;
  for (int i = 0; i < length; ++i)
    raw = raw << 8 | static_cast<unsigned char>(data[i]);
  if (raw == 0)
    return std::nullopt;
  return raw;
}

std::optional<std::int64_t> StoredInteger(const char* data, int length)
{
  const std::optional<std::uint64_t> raw = StoredBits(data, length);
  if (!raw || length < 1 || length > 4)
    return std::nullopt;
  const std::uint64_t sign = std::uint64_t(1) << (8 * length - 1);
  if ((*raw & sign) != 0)
    return static_cast<std::int64_t>(*raw & (sign - 1));
  return static_cast<std::int64_t>(*raw) - static_cast<std::int64_t>(sign);
}

std::optional<double> StoredDouble(const char* data, int length)
{
  std::optional<std::uint64_t> raw = StoredBits(data, length);
  if (!raw || length != 8)
    return std::nullopt;
  const std::uint64_t sign = std::uint64_t(1) << 63;
  const std::uint64_t bits = (*raw & sign) != 0 ? *raw & ~sign : ~*raw;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

CDaoException Damaged(const std::string& detail)
{
  if (detail.empty())
    return CDaoException("The Paradox table is damaged.");
  return CDaoException("The Paradox table is damaged: " + detail + (detail.back() == '.' ? "" : "."));
}

// The library decrypts the blocks of a table whose header names an encryption and
// follows the links it decrypts; where they come out wrong (a header damaged in
// just those bytes) it walks on past the end of the file for ever. Nothing here can
// give the password such a table needs, so it is refused before the library sees it.
void CheckNotEncrypted(std::FILE* file, const unsigned char* head)
{
  std::uint32_t encryption = Le32(head + ENCRYPTION_OFFSET);
  if (encryption == SEE_DATA_HEADER) {
    unsigned char data[4];
    // Older tables have no data header: the library would take whatever its memory held.
    if (!HasDataHeader(head) || !ReadAt(file, DATA_ENCRYPTION_OFFSET, data, sizeof data))
      throw Damaged("its header is not valid");
    encryption = Le32(data);
  }
  if (encryption != 0)
    throw Damaged("its header marks it as encrypted");
}

// Checks what the library takes on trust before it reads a table: the header must
// agree with the file's size (a table is its header and whole blocks, so a file
// cut short is found here), and the data blocks must form a chain from the first
// block with every link inside the file and no block twice (the library walks a
// chain that links back to an earlier block without end).
void CheckStructure(std::FILE* file)
{
  unsigned char head[0x3A];
  const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  if (size < 0 || !ReadAt(file, 0, head, sizeof head))
    throw CDaoException("The file is not a Paradox table.");
  const long recordSize = Le16(head);
  const long headerSize = Le16(head + 2);
  const long blockSize = head[5] * 1024L;
  const unsigned long records = Le32(head + 6);
  const unsigned fileBlocks = Le16(head + 0x0C);
  const long fields = Le16(head + 0x21);
  // Paradox tables have at most 255 fields, each described by two bytes of the header.
  if (recordSize == 0 || blockSize == 0 || headerSize < MIN_HEADER_SIZE || fields < 1 || fields > MAX_PARADOX_FIELDS ||
      MIN_HEADER_SIZE + 2 * fields > headerSize)
    throw CDaoException("The file is not a Paradox table.");
  if (headerSize + static_cast<long>(fileBlocks) * blockSize > size)
    throw Damaged("the file is cut short");
  if (records > static_cast<unsigned long>(fileBlocks) * static_cast<unsigned long>(blockSize / recordSize))
    throw Damaged("it counts more records than its blocks hold");
  CheckNotEncrypted(file, head);
  unsigned block = Le16(head + 0x0E);
  std::vector<bool> seen(fileBlocks + 1u, false);
  while (block != 0) {
    unsigned char link[2];
    if (block > fileBlocks || seen[block] ||
        !ReadAt(file, headerSize + (static_cast<long>(block) - 1) * blockSize, link, sizeof link))
      throw Damaged("its data blocks are not linked in order");
    seen[block] = true;
    block = Le16(link);
  }
  std::rewind(file);
}

CFieldValue DateFromDays(long days, int secondsOfDay = 0)
{
  return CFieldValue::Date(CDateTime::FromUnixDays(days - 1 + DAY_ONE_UNIX_DAYS, secondsOfDay));
}

}  // namespace

CParadoxTable::CParadoxTable(FilePtr table, FilePtr blobs) : m_Table(std::move(table)), m_Blobs(std::move(blobs))
{
  CheckStructure(m_Table.get());
  m_Doc = m_Arena.NewDocument();
  if (m_Doc == nullptr)
    throw CDaoException("The Paradox reader cannot be started.");
  if (PX_open_fp(m_Doc, m_Table.get()) < 0) {
    // The library has left the document half freed: drop it without its help.
    m_Doc = nullptr;
    m_Arena.FreeAll();
    throw CDaoException("The file is not a Paradox table or is damaged" +
                        (m_Arena.m_Error.empty() ? std::string(".") : ": " + m_Arena.m_Error));
  }
  const pxhead_t* head = m_Doc->px_head;
  const int fieldCount = PX_get_num_fields(m_Doc);
  const int recordSize = PX_get_recordsize(m_Doc);
  pxfield_t* fields = PX_get_fields(m_Doc);
  if (head == nullptr || fields == nullptr || fieldCount <= 0 || recordSize <= 0) {
    Release();
    throw Damaged("its header is not valid");
  }
  m_CodePage = std::make_unique<CCodePage>(head->px_doscodepage > 0 ? head->px_doscodepage : CP_DOS_US);
  int offset = 0;
  for (int i = 0; i < fieldCount; ++i) {
    CField field;
    field.m_Name = m_CodePage->ToUtf8(fields[i].px_fname != nullptr ? fields[i].px_fname : "");
    field.m_Type = static_cast<unsigned char>(fields[i].px_ftype);
    field.m_Offset = offset;
    field.m_Length = fields[i].px_flen;
    field.m_Decimals = fields[i].px_fdc;
    if (field.m_Length <= 0 || offset + field.m_Length > recordSize) {
      Release();
      throw Damaged("its fields do not fit its records");
    }
    offset += field.m_Length;
    m_Fields.push_back(field);
  }
  m_RecordCount = std::max(0, PX_get_num_records(m_Doc));
  m_Record.resize(static_cast<std::size_t>(recordSize));
}

CParadoxTable::~CParadoxTable()
{
  Release();
}

void CParadoxTable::Release()
{
  if (m_Doc != nullptr) {
    PX_close(m_Doc);
    PX_delete(m_Doc);
    m_Doc = nullptr;
  }
  m_Arena.FreeAll();
}

void CParadoxTable::ReadRecord(long index)
{
  m_bHasRecord = false;
  if (index < 0 || index >= m_RecordCount)
    throw CDaoException::NoCurrentRecord();
  m_Arena.m_Error.clear();
  if (PX_get_record(m_Doc, static_cast<int>(index), m_Record.data()) == nullptr)
    throw Damaged(m_Arena.m_Error);
  m_bHasRecord = true;
}

CFieldValue CParadoxTable::Value(int index)
{
  if (!m_bHasRecord)
    throw CDaoException::NoCurrentRecord();
  if (index < 0 || index >= static_cast<int>(m_Fields.size()))
    throw CDaoException::NoSuchField();
  const CField& field = m_Fields[static_cast<std::size_t>(index)];
  char* data = m_Record.data() + field.m_Offset;
  const int length = field.m_Length;
  switch (field.m_Type) {
  case pxfAlpha: {
    const std::string_view text(data, strnlen(data, static_cast<std::size_t>(length)));
    return text.empty() ? CFieldValue() : CFieldValue::Text(m_CodePage->ToUtf8(text));
  }
  case pxfShort:
  case pxfLong:
  case pxfAutoInc: {
    const std::optional<std::int64_t> number = StoredInteger(data, length);
    return number ? CFieldValue::Integer(*number) : CFieldValue();
  }
  case pxfNumber: {
    const std::optional<double> real = StoredDouble(data, length);
    return real ? CFieldValue::Double(*real) : CFieldValue();
  }
  case pxfCurrency: {
    const std::optional<double> real = StoredDouble(data, length);
    if (!real || !std::isfinite(*real) || std::fabs(*real) > 9e14)
      return {};
    return CFieldValue::Currency(std::llround(*real * 10000));
  }
  case pxfLogical: {
    const std::optional<std::int64_t> flag = StoredInteger(data, 1);
    return flag ? CFieldValue::Boolean(*flag != 0) : CFieldValue();
  }
  case pxfDate: {
    const std::optional<std::int64_t> days = StoredInteger(data, length);
    if (!days || *days <= 0 || *days > 3652059)
      return {};
    return DateFromDays(static_cast<long>(*days));
  }
  case pxfTime: {
    const std::optional<std::int64_t> milliseconds = StoredInteger(data, length);
    if (!milliseconds || *milliseconds < 0)
      return {};
    CDateTime time = CDateTime::FromUnixDays(0, static_cast<int>(*milliseconds / 1000 % 86400));
    time.m_bHasDate = false;
    return CFieldValue::Date(time);
  }
  case pxfTimestamp: {
    const std::optional<double> milliseconds = StoredDouble(data, length);
    if (!milliseconds || !(*milliseconds > 0) || *milliseconds > 3.2e14)
      return {};
    const auto seconds = static_cast<std::int64_t>(std::llround(*milliseconds / 1000));
    return DateFromDays(static_cast<long>(seconds / 86400), static_cast<int>(seconds % 86400));
  }
  case pxfBCD: {
    char* text = nullptr;
    if (PX_get_data_bcd(m_Doc, reinterpret_cast<unsigned char*>(data), field.m_Decimals, &text) <= 0 ||
        text == nullptr)
      return {};
    CFieldValue value = CFieldValue::Number(text);
    m_Doc->free(m_Doc, text);
    return value;
  }
  case pxfMemoBLOb:
    return MemoValue(field, data);
  default:
    // Pictures, OLE objects, formatted memos and raw bytes.
    return CFieldValue::Binary();
  }
}

CFieldValue CParadoxTable::MemoValue(const CField& field, char* data)
{
  if (field.m_Length < static_cast<int>(BLOB_INFO_SIZE))
    return {};
  const std::size_t leading = static_cast<std::size_t>(field.m_Length) - BLOB_INFO_SIZE;
  const auto* info = reinterpret_cast<const unsigned char*>(data + leading);
  const std::uint32_t offset = Le32(info);
  const std::uint32_t size = Le32(info + 4);
  if (size == 0)
    return {};
  // A short memo is held whole in the record itself.
  if (size <= leading)
    return CFieldValue::Text(m_CodePage->ToUtf8(std::string_view(data, size)));
  return CFieldValue::Text(m_CodePage->ToUtf8(ReadBlob(offset, size)));
}

std::string CParadoxTable::ReadBlob(std::uint32_t offset, std::uint32_t size)
{
  if (!m_Blobs)
    throw CDaoException("The memo file of the Paradox table cannot be found.");
  const long block = static_cast<long>(offset & 0xFFFFFF00u);
  const unsigned index = offset & 0xFFu;
  const CDaoException damaged("The memo file of the Paradox table is damaged.");
  unsigned char head[12];
  long start = 0;
  std::uint32_t length = 0;
  if (index == 0xFF) {
    // A block that holds one memo: type, size in blocks, length, modification number.
    if (!ReadAt(m_Blobs.get(), block, head, 9) || head[0] != SINGLE_BLOB_BLOCK)
      throw damaged;
    start = block + 9;
    length = Le32(head + 3);
  } else {
    // A block shared by several memos, found through its table of 5-byte entries:
    // start and length in 16-byte units, modification number, bytes in the last unit.
    unsigned char entry[5];
    if (!ReadAt(m_Blobs.get(), block, head, sizeof head) || head[0] != SUBALLOCATED_BLOCK ||
        !ReadAt(m_Blobs.get(), block + 12 + static_cast<long>(index) * 5, entry, sizeof entry) || entry[1] == 0)
      throw damaged;
    start = block + entry[0] * 16L;
    length = (entry[1] - 1u) * 16u + entry[4];
  }
  if (length != size)
    throw damaged;
  std::string text(std::min(length, MAX_MEMO_LENGTH), '\0');
  if (!ReadAt(m_Blobs.get(), start, text.data(), text.size()))
    throw damaged;
  return text;
}
