#pragma once

// Where the mailing list comes from; the value is stored in the project file
// ("DBFileType") and is the position in the new-project wizard's list.
enum ListSourceKind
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

// Kinds whose list is a text file read in place (the two Outlook kinds read the
// tab-delimited file that the wizard exported).
inline bool IsTextListKind(int kind)
{
  return (kind >= LSK_TAB_TEXT && kind <= LSK_ADDRESS_BOOK) || kind == LSK_EUDORA;
}

// Kinds whose database is a folder of tables, one table a file.
inline bool IsFolderListKind(int kind)
{
  return kind == LSK_DBASE || kind == LSK_PARADOX || kind == LSK_FOXPRO || kind == LSK_LOTUS;
}

// Kinds whose list is held open in a database.
inline bool IsDatabaseListKind(int kind)
{
  return (kind >= LSK_ACCESS && kind <= LSK_LOTUS) || kind == LSK_ODBC;
}
