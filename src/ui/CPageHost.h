#pragma once

#include <functional>
#include <string>

#include "ui/mailinglist/IMailingListHost.h"
#include "ui/message/IMessagePageHost.h"

class CRavenqulDoc;
class IDesktopServices;

// What the pages ask of the main window, answered through the window's one desktop
// service (so that tests script every file dialog) and its merge-field chooser.
class CPageHost : public IMessagePageHost, public IMailingListHost
{
public:
  // mergeFieldText is the frame's m_MergeFieldText: the last field chosen;
  // mayRunCommand is the frame's command gate, mayChangeList its gate for the
  // Mailing List page's changes to the list.
  CPageHost(IDesktopServices& desktop, CRavenqulDoc*& pCurrentDocument, std::string& mergeFieldText,
            std::function<bool()> mayRunCommand, std::function<bool()> mayChangeList);

  // ICommandGate, for all three pages.
  bool MayRunCommand() override { return m_MayRunCommand(); }

  // IMessagePageHost
  std::string ChooseMergeField(int x, int y) override;
  std::string ChooseAttachmentFile(const std::string& title, const std::string& filter) override;

  // IMailingListHost
  std::string GetOpenFileName(QWidget* pParent, const QString& title, const QString& filter,
                              const QString& defaultSuffix) override;
  int RunModal(QDialog& dialog) override;
  QAction* PopupMenu(QMenu& menu, const QPoint& screenPoint) override;
  bool MayChangeList() override { return m_MayChangeList(); }

  // The Sent Items page's report file. The save dialog asks before it lets the
  // report replace an existing file, which would otherwise be lost unasked.
  std::string ChooseReportFile(const std::string& title, const std::string& filter);

private:
  // Where Insert Attachment and the report's Save start: the project's folder.
  std::string ProjectFolder() const;

  IDesktopServices& m_Desktop;
  CRavenqulDoc*& m_pCurrentDocument;
  std::string& m_MergeFieldText;
  std::function<bool()> m_MayRunCommand;
  std::function<bool()> m_MayChangeList;
};
