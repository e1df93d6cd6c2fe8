#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lists/CListSource.h"
#include "lists/database/IDaoDatabase.h"
#include "lists/database/IOdbcSourceChooser.h"
#include "lists/database/ITableChooser.h"
#include "platform/IMessageBox.h"

// Steps shared by discovery and the Outlook export.

// The database of the source, or nullptr after the failure has been reported.
std::unique_ptr<IDaoDatabase> OpenReported(int kind, const std::string& databaseName, const std::string& connect,
                                           IOdbcSourceChooser* sourceChooser, IMessageBox& messageBox);

// Appends the field names of the recordset (at most MAX_FIELDS); throws CDaoException.
void ReadFieldNames(IDaoRecordset& recordset, std::vector<std::string>& fieldNames);

// Offers the tables that are neither system nor hidden tables, then (withQueries)
// the saved queries, and sets source.m_DBTable and source.m_DBQuery to the choice,
// unless they hold an earlier choice.
void ChooseTable(IDaoDatabase& database, bool withQueries, CListSource& source, ITableChooser& tableChooser);
