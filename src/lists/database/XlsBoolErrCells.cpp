#include "lists/database/XlsBoolErrCells.h"

#include <algorithm>
#include <string_view>

#include "lists/database/TableFileBytes.h"
#include "platform/FileIo.h"

namespace {

constexpr std::string_view COMPOUND_SIGNATURE = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::uint32_t END_OF_CHAIN = 0xFFFFFFFE;
constexpr std::uint32_t HEADER_DIFAT_ENTRIES = 109;
constexpr std::size_t DIRECTORY_ENTRY_SIZE = 128;
constexpr std::uint8_t STREAM_ENTRY = 2;
constexpr std::uint16_t BIFF_BOUNDSHEET = 0x0085;
constexpr std::uint16_t BIFF_BOOLERR = 0x0205;

const unsigned char* Bytes(const std::string& s, std::size_t at)
{
  return reinterpret_cast<const unsigned char*>(s.data() + at);
}

// The streams of an OLE compound document, as far as they are needed here. Every
// read is checked against the file's size; a damaged file gives nothing.
class CCompoundFile
{
public:
  explicit CCompoundFile(const std::string& file) : m_File(file) {}

  bool Open()
  {
    if (m_File.size() < 512 || m_File.compare(0, COMPOUND_SIGNATURE.size(), COMPOUND_SIGNATURE) != 0)
      return false;
    const unsigned shift = Le16(Bytes(m_File, 30));
    if (shift != 9 && shift != 12)
      return false;
    m_SectorSize = std::size_t(1) << shift;
    m_MiniCutoff = Le32(Bytes(m_File, 56));
    // The FAT's own sectors: 109 named in the header, the rest in a chain of DIFAT sectors.
    std::vector<std::uint32_t> fatSectors;
    const std::uint32_t fatCount = Le32(Bytes(m_File, 44));
    // The FAT's sectors are sectors of the file: a header that claims more names
    // some again and again (a DIFAT chain may lead back to itself), each adding a
    // sector's worth of entries, which would make the table a thousand times the
    // size of the file.
    if (fatCount > SectorCount())
      return false;
    for (std::uint32_t i = 0; i < HEADER_DIFAT_ENTRIES && fatSectors.size() < fatCount; ++i)
      fatSectors.push_back(Le32(Bytes(m_File, 76 + 4 * i)));
    std::uint32_t difat = Le32(Bytes(m_File, 68));
    const std::size_t perDifat = m_SectorSize / 4 - 1;
    for (std::size_t guard = 0; fatSectors.size() < fatCount && guard < SectorCount(); ++guard) {
      if (!HasSector(difat))
        return false;
      for (std::size_t i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(Le32(Bytes(m_File, Offset(difat) + 4 * i)));
      difat = Le32(Bytes(m_File, Offset(difat) + 4 * perDifat));
    }
    for (const std::uint32_t sector : fatSectors) {
      if (!HasSector(sector))
        return false;
      for (std::size_t i = 0; i < m_SectorSize / 4; ++i)
        m_Fat.push_back(Le32(Bytes(m_File, Offset(sector) + 4 * i)));
    }
    m_Directory = Chain(Le32(Bytes(m_File, 48)), std::string::npos);
    return !m_Directory.empty();
  }

  // The stream of one of the names (the first found), or "" when there is none or it
  // lies in the mini stream.
  std::string Stream(std::initializer_list<std::string_view> names) const
  {
    for (std::size_t at = 0; at + DIRECTORY_ENTRY_SIZE <= m_Directory.size(); at += DIRECTORY_ENTRY_SIZE) {
      const unsigned char* entry = Bytes(m_Directory, at);
      const std::size_t nameBytes = std::min<std::size_t>(Le16(entry + 64), 64);
      std::string name;
      // UTF-16 with its terminating zero; the names looked for are ASCII.
      for (std::size_t i = 0; i + 1 < nameBytes && (entry[i] != 0 || entry[i + 1] != 0); i += 2)
        name += entry[i + 1] == 0 ? static_cast<char>(entry[i]) : '?';
      if (entry[66] != STREAM_ENTRY ||
          std::none_of(names.begin(), names.end(), [&](std::string_view n) { return n == name; }))
        continue;
      const std::uint32_t size = Le32(entry + 120);
      if (size < m_MiniCutoff)
        return {};
      return Chain(Le32(entry + 116), size);
    }
    return {};
  }

private:
  std::size_t SectorCount() const { return m_File.size() / m_SectorSize; }
  std::size_t Offset(std::uint32_t sector) const { return (static_cast<std::size_t>(sector) + 1) * m_SectorSize; }
  bool HasSector(std::uint32_t sector) const { return Offset(sector) + m_SectorSize <= m_File.size(); }

  // The sectors of a chain joined, cut to size; "" when the chain is broken.
  std::string Chain(std::uint32_t sector, std::size_t size) const
  {
    std::string data;
    for (std::size_t guard = 0; sector != END_OF_CHAIN && data.size() < size; ++guard) {
      // A chain never passes a sector twice, so it is never longer than the file.
      if (guard > SectorCount() || sector >= m_Fat.size() || !HasSector(sector))
        return {};
      data.append(m_File, Offset(sector), m_SectorSize);
      sector = m_Fat[sector];
    }
    if (size != std::string::npos) {
      if (data.size() < size)
        return {};
      data.resize(size);
    }
    return data;
  }

  const std::string& m_File;
  std::size_t m_SectorSize = 512;
  std::uint32_t m_MiniCutoff = 4096;
  std::vector<std::uint32_t> m_Fat;
  std::string m_Directory;
};

}  // namespace

CXlsBoolErrCells CXlsBoolErrCells::Read(const std::string& path)
{
  std::string file;
  if (!ReadRegularFile(path, file))
    return {};
  return Parse(file);
}

CXlsBoolErrCells CXlsBoolErrCells::Parse(const std::string& file)
{
  CXlsBoolErrCells cells;
  CCompoundFile compound(file);
  if (!compound.Open())
    return cells;
  const std::string book = compound.Stream({"Workbook", "Book"});

  // Records of type, length and data, one after the other: the globals first,
  // which name each sheet with the position of its own records, then the sheets.
  std::unordered_map<std::size_t, std::size_t> sheetAt;  // position -> sheet
  int sheet = -1;
  for (std::size_t at = 0; at + 4 <= book.size();) {
    const std::uint16_t type = Le16(Bytes(book, at));
    const std::size_t length = Le16(Bytes(book, at + 2));
    if (at + 4 + length > book.size())
      break;
    const unsigned char* data = Bytes(book, at + 4);
    if (const auto found = sheetAt.find(at); found != sheetAt.end())
      sheet = static_cast<int>(found->second);
    if (sheet < 0 && type == BIFF_BOUNDSHEET && length >= 4) {
      sheetAt.emplace(Le32(data), cells.m_Sheets.size());
      cells.m_Sheets.emplace_back();
    } else if (sheet >= 0 && type == BIFF_BOOLERR && length >= 8) {
      const std::uint32_t key = static_cast<std::uint32_t>(Le16(data)) << 16 | Le16(data + 2);
      cells.m_Sheets[static_cast<std::size_t>(sheet)][key] =
          data[7] != 0 ? ERROR_VALUE : data[6] != 0 ? TRUE_VALUE : FALSE_VALUE;
    }
    at += 4 + length;
  }
  return cells;
}

const CXlsBoolErrCells::EKind* CXlsBoolErrCells::Find(unsigned sheet, unsigned row, unsigned column) const
{
  if (sheet >= m_Sheets.size() || row > 0xFFFF || column > 0xFFFF)
    return nullptr;
  const auto& cells = m_Sheets[sheet];
  const auto found = cells.find(static_cast<std::uint32_t>(row) << 16 | column);
  return found == cells.end() ? nullptr : &found->second;
}
