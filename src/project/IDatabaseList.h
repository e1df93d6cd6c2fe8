#pragma once

#include <string>
#include <vector>

class CRavenqulDoc;

// A mailing list held open in a database (the database kinds of ListSourceKind).
// The document owns one such object and passes every database load and record read
// to it; without one, database lists cannot be loaded.
class IDatabaseList
{
public:
  virtual ~IDatabaseList() = default;

  // Opens the list that the document describes (m_DBFile as the database name, or
  // "" for ODBC, m_DAOConnectString, m_DBQuery) and sets the document's field names,
  // m_FieldCount and m_RecordCount. Reports its failures itself (through the
  // document's message box) and returns false then.
  virtual bool Load(CRavenqulDoc& document, const std::string& databaseName) = 0;
  // The values of record i, in field order, as text; count is their number.
  virtual bool ReadRecord(int record, std::vector<std::string>& values, int& count) = 0;
  // Why the last ReadRecord failed, when it can say; "" otherwise.
  virtual std::string GetReadError() const { return {}; }
  // Releases the open database, if any.
  virtual void Close() = 0;
};
