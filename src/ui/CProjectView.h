#pragma once

#include <QPointer>
#include <QTabWidget>

#include "project/IProjectView.h"

class CMailMessageView;
class CMailingListView;
class CPageHost;
class CRavenqulDoc;
class IMessageBox;
class StatusView;

// The document's one view: three tabs, "Message", "Mailing List" and "Sent Items",
// each with its page. It hands the document's requests to the pages and carries
// out the Edit commands in the Message page's fields.
class CProjectView : public QTabWidget, public IProjectView
{
public:
  enum Page
  {
    PAGE_MESSAGE = 0,
    PAGE_MAILING_LIST = 1,
    PAGE_SENT_ITEMS = 2,
  };

  CProjectView(QWidget* parent, const QFont& tabFont, CPageHost& pageHost, IMessageBox& messageBox);

  void SetDocument(CRavenqulDoc* pDoc, int archiveThreshold);

  // IProjectView
  void ClearPages() override;
  void LoadPages(bool bFull) override;
  void SavePages(bool bSaveStatus) override;
  void ClearModifiedFlags() override;
  void RedrawMailingList() override;
  void ShowRecordResult(int record, const std::string& address, int code, const std::string& statusText) override;
  void ShowMailingListTab() override;

  // The Window commands: the page comes to the front with the focus in it.
  void ShowPage(int page);
  // Undo, Cut, Copy, Paste and Select All act on the Message page's field that has
  // the focus, and only while the Message tab is current.
  bool IsEditCommandEnabled(int commandId) const;
  void OnEditCommand(int commandId);
  // The text field that the Edit commands act on, or null.
  QWidget* FocusField() const;
  // Follows the keyboard focus of the application. False when it went to the menu
  // bar or a menu: they only lend it while a menu is used from the keyboard, and the
  // Edit commands still act on the field the user left.
  bool FollowFocus(QWidget* now);

  // Insert Merge Field and Insert Attachment act on the Message page, whichever tab
  // is current.
  void InsertBodyMergeField();
  void InsertAttachment();

  QWidget* Page(int page) const;
  CMailMessageView* MessageView() const { return m_pMessageView; }
  CMailingListView* MailingListView() const { return m_pMailingListView; }
  StatusView* SentItemsView() const { return m_pStatusView; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void ShowCurrentPage();
  void SelectTabAndFocusStrip(int page);

  CMailMessageView* m_pMessageView;
  CMailingListView* m_pMailingListView;
  StatusView* m_pStatusView;
  // Where the focus was before the menu bar took it.
  QPointer<QWidget> m_pFocusOutsideMenus;
};
