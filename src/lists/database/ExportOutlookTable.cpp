#include <algorithm>

#include "lists/ListLimits.h"
#include "lists/database/DaoListSources.h"
#include "lists/database/DaoSteps.h"
#include "lists/database/ReportDaoException.h"
#include "lists/database/VariantToText.h"
#include "platform/FileIo.h"

namespace {

// The export is read back as a tab list: a tab or a line break inside a value would
// split its record, so they become blanks.
std::string ExportValue(std::string text)
{
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return text;
}

// Header line, then one line per record: every value followed by a tab, CR LF at the end.
std::string ExportText(IDaoRecordset& recordset, const std::vector<std::string>& fieldNames)
{
  std::string text;
  for (const std::string& name : fieldNames)
    text += ExportValue(name) + '\t';
  text += "\r\n";
  const long count = std::min<long>(recordset.GetRecordCount(), MAX_RECORDS);
  for (long i = 0; i < count; ++i) {
    recordset.SetAbsolutePosition(i);
    for (std::size_t j = 0; j < fieldNames.size(); ++j) {
      try {
        text += ExportValue(VariantToText(recordset.GetFieldValue(static_cast<int>(j))));
      } catch (const CDaoException&) {
        // The tab alone stands for a value that cannot be read.
      }
      text += '\t';
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

bool ExportOutlookTable(CListSource& source, const std::string& dataFile, const std::string& exportPath,
                        std::vector<std::string>& fieldNames, ITableChooser& tableChooser,
                        IMessageBox& messageBox)
{
  fieldNames.clear();
  std::unique_ptr<IDaoDatabase> database =
      OpenReported(source.m_DBFileType, dataFile, source.m_DAOConnectString, nullptr, messageBox);
  if (!database)
    return false;
  std::string text;
  std::string connect;
  try {
    ChooseTable(*database, false, source, tableChooser);
    std::unique_ptr<IDaoRecordset> recordset = database->OpenRecordset(source.m_DBQuery);
    ReadFieldNames(*recordset, fieldNames);
    text = ExportText(*recordset, fieldNames);
    connect = database->GetConnect();
  } catch (const CDaoException& e) {
    ReportDaoException(e, messageBox);
    return false;
  }
  if (!WriteFileAtomically(exportPath, text, 0600)) {
    messageBox.Show("The address list could not be written to \"" + exportPath + "\".", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  source.m_DAOConnectString = connect;
  return true;
}
