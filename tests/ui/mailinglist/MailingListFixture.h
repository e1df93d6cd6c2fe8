#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/IDocumentFrame.h"
#include "project/IProjectView.h"
#include "settings/ProfileStore.h"
#include "support/CRecordingMessageBox.h"
#include "ui/mailinglist/CMailingListView.h"
#include "ui/mailinglist/CSelectionMenu.h"
#include "ui/mailinglist/IMailingListHost.h"

// What the page asks of the window, answered by the test.
class CScriptedHost : public IMailingListHost
{
public:
  std::string GetOpenFileName(QWidget*, const QString& title, const QString& filter,
                              const QString& defaultSuffix) override
  {
    m_FileDialogs.push_back(title + "|" + filter + "|" + defaultSuffix);
    return m_OpenFileAnswer;
  }
  int RunModal(QDialog& dialog) override
  {
    ++m_ModalRuns;
    return m_RunDialog ? m_RunDialog(dialog) : QDialog::Rejected;
  }
  QAction* PopupMenu(QMenu& menu, const QPoint&) override
  {
    m_MenuTexts.clear();
    for (QAction* pAction : menu.actions())
      m_MenuTexts << (pAction->isSeparator() ? QStringLiteral("|") : pAction->text());
    auto* pSelection = qobject_cast<CSelectionMenu*>(&menu);
    return pSelection != nullptr ? pSelection->FindCommand(m_MenuChoice) : nullptr;
  }
  // No run goes on beside the page alone.
  bool MayRunCommand() override { return true; }
  bool MayChangeList() override { return true; }

  std::string m_OpenFileAnswer;
  std::vector<QString> m_FileDialogs;
  std::function<int(QDialog&)> m_RunDialog;
  int m_ModalRuns = 0;
  int m_MenuChoice = 0;
  QStringList m_MenuTexts;
};

// The status bar's selected count as the main window would show it.
class CRecordingFrame : public IDocumentFrame
{
public:
  void ShowSelectedCount(long count, int) override { m_Shown.push_back(count); }
  void SetCurrentDocument(CRavenqulDoc*) override {}
  void SetCurrentProjectFile(const std::string&) override {}
  void SetLastProjectDir(const std::string&) override {}
  void AddToRecentFileList(const std::string&) override {}
  std::vector<long> m_Shown;
};

// The project view's bridges, as far as they reach the Mailing List page.
class CPageProjectView : public IProjectView
{
public:
  explicit CPageProjectView(CMailingListView& page) : m_Page(page) {}
  void ClearPages() override { m_Page.ClearList(); }
  void LoadPages(bool bFull) override { m_Page.FillList(bFull); }
  void SavePages(bool) override {}
  void ClearModifiedFlags() override {}
  void RedrawMailingList() override { m_Page.RedrawVisibleRows(); }
  void ShowRecordResult(int record, const std::string&, int, const std::string&) override
  {
    m_Page.RedrawRow(record);
  }
  void ShowMailingListTab() override {}

private:
  CMailingListView& m_Page;
};

// A profile and program folder of the test's own.
inline void UseTemporaryHome(const QTemporaryDir& home)
{
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
  SetRegistryProfilePath("");
}

// A comma list with the given header whose record i is "Name<i>,name<i>@example.com"
// followed by extra values when the header has more fields.
inline std::string WriteCommaList(const QString& path, int records,
                                  const std::string& header = "Name,Email,City")
{
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return std::string();
  file.write((header + "\r\n").c_str());
  for (int i = 0; i < records; ++i)
    file.write(QStringLiteral("Name%1,name%1@example.com,City%2\r\n").arg(i).arg(i % 3).toUtf8());
  return path.toStdString();
}

// A document with a comma list, shown on a Mailing List page that the document
// reaches through a project view, as in the program.
struct CMailingListFixture
{
  explicit CMailingListFixture(const QTemporaryDir& folder, int records = 30)
      : m_Doc(m_Box), m_Page(m_Host), m_View(m_Page)
  {
    m_Page.SetDocument(&m_Doc);
    m_Doc.AddView(m_View);
    m_Doc.SetFrame(&m_Frame);
    LoadList(WriteCommaList(folder.filePath(QStringLiteral("list.csv")), records));
  }
  ~CMailingListFixture() { m_Doc.RemoveView(m_View); }

  void LoadList(const std::string& path)
  {
    m_Doc.SetListSource(LSK_COMMA_TEXT, path, "");
    QVERIFY(ShowOutcome(m_Doc.LoadMailingList(), m_Doc.GetMessageBox()));
    m_Doc.LoadViews(true);
  }
  void SetAllStatus(std::uint8_t status)
  {
    for (int i = 0; i < MAX_RECORDS; ++i)
      m_Doc.GetRecordTable().SetStatus(i, status);
  }
  std::vector<int> SelectedRecords(int slotCount = -1) const
  {
    std::vector<int> selected;
    for (int i = 0; i < (slotCount < 0 ? m_Doc.GetRecordCount() : slotCount); ++i) {
      if (m_Doc.IsRecordSelected(i))
        selected.push_back(i);
    }
    return selected;
  }

  CRecordingMessageBox m_Box;
  CRavenqulDoc m_Doc;
  CScriptedHost m_Host;
  CRecordingFrame m_Frame;
  CMailingListView m_Page;
  CPageProjectView m_View;
};
