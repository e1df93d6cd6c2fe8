#include "lists/database/CLotusDatabase.h"

#include <libwps/libwps.h>
#include <librevenge-stream/librevenge-stream.h>

#include "lists/database/CDaoException.h"
#include "lists/database/CLotusRecordset.h"
#include "lists/database/CLotusSheet.h"
#include "lists/database/DatabaseFile.h"
#include "lists/database/TableFileBytes.h"
#include "platform/FileIo.h"

namespace {

constexpr unsigned END_OF_FILE_RECORD = 1;

// Lotus worksheets are a run of records (type, length, data) from a beginning-of-file
// record to an end-of-file record. The library reads a file cut short without a
// word, which would lose the records past the cut; so the run is followed here.
// A file that does not start that way is left to the library.
bool IsCutShort(const std::string& path)
{
  std::string bytes;
  if (!ReadWholeFile(path, bytes) || bytes.size() < 4 || bytes[0] != 0 || bytes[1] != 0)
    return false;
  std::size_t pos = 0;
  while (pos + 4 <= bytes.size()) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
    const unsigned type = Le16(p);
    pos += 4 + Le16(p + 2);
    if (type == END_OF_FILE_RECORD)
      return pos > bytes.size();
  }
  return true;
}

}  // namespace

CLotusDatabase::CLotusDatabase(std::string folder, std::string connect)
  : CFolderDatabase(std::move(folder), std::move(connect), {".wk1", ".wks", ".wk3", ".wk4", ".123"})
{
}

std::unique_ptr<IDaoRecordset> CLotusDatabase::OpenTable(const std::string& path)
{
  RequireRegularFile("The worksheet", path);
  librevenge::RVNGFileStream input(path.c_str());
  libwps::WPSKind kind = libwps::WPS_TEXT;
  libwps::WPSCreator creator = libwps::WPS_LOTUS;
  bool needsEncoding = false;
  if (libwps::WPSDocument::isFileFormatSupported(&input, kind, creator, needsEncoding) !=
          libwps::WPS_CONFIDENCE_EXCELLENT ||
      kind != libwps::WPS_SPREADSHEET)
    throw CDaoException("The file \"" + path + "\" is not a worksheet that can be read, or it is damaged.");
  if (IsCutShort(path))
    throw CDaoException("The worksheet \"" + path + "\" is damaged: the file is cut short.");
  auto sheet = std::make_unique<CLotusSheet>();
  if (libwps::WPSDocument::parse(&input, sheet.get(), nullptr, nullptr) != libwps::WPS_OK)
    throw CDaoException("The worksheet \"" + path + "\" cannot be read; it may be damaged.");
  return std::make_unique<CLotusRecordset>(std::move(sheet));
}
