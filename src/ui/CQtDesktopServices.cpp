/*
 * Implements IDesktopServices with Qt's static file dialogs and QDesktopServices. Strings go to Qt
 * and come back as UTF-8. The Windows-form filter is converted by ToQtFileFilter, and each dialog
 * is owned by the window DialogParent picks.
 */
#include "ui/CQtDesktopServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "ui/DialogParent.h"
#include "ui/FileFilter.h"

std::string CQtDesktopServices::GetOpenFileName(const std::string& caption, const std::string& folder,
                                                const std::string& filter)
{
  // A cancelled dialog returns an empty QString, which becomes "" here, as the interface promises.
  return QFileDialog::getOpenFileName(DialogParent(), QString::fromStdString(caption), QString::fromStdString(folder),
                                      ToQtFileFilter(filter))
      .toStdString();
}

std::string CQtDesktopServices::GetSaveFileName(const std::string& caption, const std::string& initialPath,
                                                const std::string& filter)
{
  return QFileDialog::getSaveFileName(DialogParent(), QString::fromStdString(caption),
                                      QString::fromStdString(initialPath), ToQtFileFilter(filter))
      .toStdString();
}

bool CQtDesktopServices::OpenFile(const std::string& path)
{
  // fromLocalFile turns the path into a file URL, so spaces and other special characters in the
  // path are encoded rather than read as URL syntax.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool CQtDesktopServices::OpenAddress(const std::string& address)
{
  // The address is read as a URL exactly as written, so it needs its own scheme.
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}
