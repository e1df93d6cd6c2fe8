#pragma once

#include <string>
#include <vector>

#include "lists/CListSource.h"
#include "lists/ListSourceKind.h"

class CProjectError;
class CRavenqulDoc;
class IDocumentFrame;
class INewProjectHost;
class INewProjectWizard;

// File New, after the main window has asked to save a modified project: empties
// the project, leads the user through the wizard (message format, list source,
// e-mail field, finish), sets up the chosen list, gives the message its first From
// line and body, selects every recipient and has the user name the project at
// once. A project only exists together with its project file: when the user
// cancels the wizard or names no project, the project open before is opened again.
//
//   CNewProjectFlow flow(document, wizard, host, pMainFrame);
//   bool bCreated = flow.OnNewDocument();
class CNewProjectFlow
{
public:
  // pFrame is the main window, or nullptr when there is none.
  CNewProjectFlow(CRavenqulDoc& document, INewProjectWizard& wizard, INewProjectHost& host, IDocumentFrame* pFrame);

  // True when the new project was created and saved; it is then marked modified with
  // every record selected. False after the previous project was opened again, or
  // when the list did not load at the end (the document then holds the wizard's
  // choices, without a name).
  bool OnNewDocument();

private:
  // False when the user cancelled a page.
  bool RunPages();
  void SetUpListSource(const std::string& path, int kind);
  void DiscoverTables(const std::string& databaseName);
  void ExportOutlook(const std::string& dataFile);
  // The table, statement, connect string and field names a database step found.
  void TakeDiscovery(const CListSource& source, const std::vector<std::string>& names);
  void SetFirstMessage();
  // The wizard is the flow's host: what went wrong is shown there.
  void ShowError(const CProjectError& error);
  bool SaveFirstTime();
  bool SaveAs();
  // Moves the Outlook export beside the named project; when it cannot, the project
  // keeps the staged export.
  void KeepExportWithProject();
  void RemoveStagedExport();
  bool Abandon();

  CRavenqulDoc& m_Document;
  INewProjectWizard& m_Wizard;
  INewProjectHost& m_Host;
  IDocumentFrame* m_pFrame;
  std::string m_PreviousPath;
  int m_MessageType = 0;
  // The list source of the last set-up: a table chosen in one database is kept
  // when the user comes back to the same one, never carried into another.
  int m_SetUpKind = LSK_NONE;
  std::string m_SetUpPath;
  // Where an Outlook list is exported until the project has a name.
  std::string m_StagedExport;
};
