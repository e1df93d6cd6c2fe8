/*
 * Presents the contact folders read from an Outlook data file in the constructor as tables.
 * GetTableDefs lists them by name, and OpenRecordset parses a statement that names one table and
 * gives a recordset over that folder.
 */
#include "lists/database/CPstDatabase.h"

#include "lists/database/CDaoException.h"
#include "lists/database/CPstContactRecordset.h"
#include "lists/database/FindByName.h"
#include "lists/database/PstContacts.h"
#include "lists/database/TableStatement.h"

CPstDatabase::CPstDatabase(const std::string& path, std::string connect)
  : m_Folders(ReadPstContactFolders(path)), m_Connect(std::move(connect))
{
}

std::vector<CDaoObjectInfo> CPstDatabase::GetTableDefs()
{
  std::vector<CDaoObjectInfo> tables;
  for (const CContactFolder& folder : m_Folders)
    tables.push_back({folder.m_Name, {}, 0});
  return tables;
}

std::unique_ptr<IDaoRecordset> CPstDatabase::OpenRecordset(const std::string& statement)
{
  const std::optional<std::string> name = ParseTableStatement(statement);
  const CContactFolder* folder =
      name ? FindByName(m_Folders, *name, [](const CContactFolder& f) { return f.m_Name; }) : nullptr;
  // The message names the parsed table, or the whole statement when it could not be parsed.
  if (folder == nullptr)
    throw CDaoException("The Outlook data file holds no contact folder \"" + name.value_or(statement) + "\".");
  // The recordset holds a reference to the folder inside m_Folders, so it must not outlive this
  // database.
  return std::make_unique<CPstContactRecordset>(*folder);
}
