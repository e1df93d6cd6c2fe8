#pragma once

// Where a project's mailing list comes from: the index of the entry in the new-project
// wizard's list of sources, stored in project files as "DBFileType".
enum ListSourceKind : int
{
  LSK_NONE = -1,
  LSK_TAB_TEXT = 0,
  LSK_COMMA_TEXT = 1,
  LSK_OUTLOOK = 2,
  LSK_ADDRESS_BOOK = 3,
  LSK_ACCESS = 4,
  LSK_EXCEL = 5,
  LSK_DBASE = 6,
  LSK_PARADOX = 7,
  LSK_FOXPRO = 8,
  LSK_LOTUS = 9,
  LSK_EUDORA = 10,
  LSK_ODBC = 11,
};

// The sizes of the document's tables that a list must fit.
constexpr int MAX_FIELDS = 300;
constexpr int MAX_RECORDS = 200000;
// Tables and saved queries offered for one database, together.
constexpr int MAX_TABLE_CANDIDATES = 600;
