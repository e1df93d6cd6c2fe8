#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lists/CListSource.h"
#include "lists/database/CDaoList.h"
#include "lists/database/IOdbcSourceChooser.h"
#include "lists/database/ITableChooser.h"
#include "platform/IMessageBox.h"

// The three steps a project takes with a database list. Each reports its own
// failures through the message box and leaves nothing open that it does not return.
// fieldNames receives at most MAX_FIELDS names; after a failure it holds the names
// read before it.

// The load when a project opens or its database changes: opens the database
// read-only on the source's statement, names the fields and counts the records (at
// most MAX_RECORDS). The list that is returned serves every later record read;
// nullptr after a failure. A failure to name the fields (the database opened, but the
// table or query is gone or broken) sets *pFieldNamesFailed, so that the caller
// can have the project forgotten as the one to open at the next start. A table or
// query with more than MAX_RECORDS records sets *pCutAtLimit.
std::unique_ptr<CDaoList> OpenDaoList(const CListSource& source, std::vector<std::string>& fieldNames,
                                      int& recordCount, IMessageBox& messageBox, bool* pFieldNamesFailed = nullptr,
                                      bool* pCutAtLimit = nullptr);

// The new-project step for a database: lists its tables and saved queries, takes the
// only one or lets the user choose (unless source.m_DBTable already holds an earlier
// choice of three characters or more), names the fields, and replaces
// source.m_DAOConnectString with the one that opens the database again.
bool DiscoverDaoTables(CListSource& source, std::vector<std::string>& fieldNames,
                       ITableChooser& tableChooser, IOdbcSourceChooser& sourceChooser, IMessageBox& messageBox);

// The new-project step for an Outlook list: as discovery over the contact folders of
// the Outlook data file dataFile, then writes the chosen folder as a tab-delimited
// list to exportPath (the project's own export file), which the project then reads.
bool ExportOutlookTable(CListSource& source, const std::string& dataFile, const std::string& exportPath,
                        std::vector<std::string>& fieldNames, ITableChooser& tableChooser,
                        IMessageBox& messageBox);
