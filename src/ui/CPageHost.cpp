#include "ui/CPageHost.h"

#include <QDialog>
#include <QMenu>

#include "ui/DialogParent.h"
#include "ui/FileFilter.h"
#include "ui/IDesktopServices.h"
#include "ui/message/CInsertMergeField.h"

CPageHost::CPageHost(IDesktopServices& desktop, CRavenqulDoc*& pCurrentDocument, std::string& mergeFieldText,
                     std::function<bool()> mayRunCommand, std::function<bool()> mayChangeList)
    : m_Desktop(desktop),
      m_pCurrentDocument(pCurrentDocument),
      m_MergeFieldText(mergeFieldText),
      m_MayRunCommand(std::move(mayRunCommand)),
      m_MayChangeList(std::move(mayChangeList))
{
}

std::string CPageHost::ChooseMergeField(int x, int y)
{
  m_MergeFieldText = CInsertMergeField::ChooseMergeField(m_pCurrentDocument, x, y, DialogParent());
  return m_MergeFieldText;
}

std::string CPageHost::ChooseAttachmentFile(const std::string& title, const std::string& filter)
{
  return m_Desktop.GetOpenFileName(title, "", ToWindowsFileFilter(QString::fromStdString(filter)));
}

std::string CPageHost::GetOpenFileName(QWidget*, const QString& title, const QString& filter, const QString&)
{
  return m_Desktop.GetOpenFileName(title.toStdString(), "", ToWindowsFileFilter(filter));
}

int CPageHost::RunModal(QDialog& dialog) { return dialog.exec(); }

QAction* CPageHost::PopupMenu(QMenu& menu, const QPoint& screenPoint) { return menu.exec(screenPoint); }

std::string CPageHost::ChooseReportFile(const std::string& title, const std::string& filter)
{
  return m_Desktop.GetSaveFileName(title, "", ToWindowsFileFilter(QString::fromStdString(filter)));
}
