#pragma once

#include <string>
#include <vector>

class IOdbcSourceChooser;
class ITableChooser;

// How a wizard page ends: back to the page before, on to the next one, or
// IDCANCEL (2) to give up the new project.
enum : int
{
  WIZ_BACK = 3,
  WIZ_NEXT = 1000,
};

// The four pages of the new-project wizard and the choices the list set-up asks
// for. Each page is made once per wizard run and keeps what the user left on it
// between showings; each Show returns WIZ_BACK, WIZ_NEXT or IDCANCEL, and the values
// it hands back are only meaningful after WIZ_NEXT.
class INewProjectWizard
{
public:
  virtual ~INewProjectWizard() = default;

  // The message format: MF_PLAIN_TEXT, MF_HTML, or -1 when neither was chosen.
  virtual int ShowMessageFormatPage(int& messageType) = 0;
  // The list source: its ListSourceKind and the file the user named (may be empty
  // for the kinds that are not text lists).
  virtual int ShowListSourcePage(std::string& path, int& kind) = 0;
  // The field that holds each recipient's address, chosen among fieldNames.
  virtual int ShowEmailFieldPage(const std::vector<std::string>& fieldNames, std::string& fieldName) = 0;
  virtual int ShowFinishPage() = 0;

  // Where a database holds several tables or queries, and where an ODBC list needs
  // its data source.
  virtual ITableChooser& TableChooser() = 0;
  virtual IOdbcSourceChooser& DataSourceChooser() = 0;
};
