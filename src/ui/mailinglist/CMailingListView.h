#pragma once

#include <QWidget>

class CMailingListModel;
class CMailingListTable;
class CPathCaption;
class CRavenqulDoc;
class IMailingListHost;
class QPushButton;

// The Mailing List page of the project view: the project's list as a table with a
// picture per record for its selection and last result, the buttons that select
// recipients, clear the results and point the project at another data file, and a
// caption naming the list's source. A click (or Space) selects or unselects a
// record; Shift+click carries that state over the range from the last clicked one.
//
// The page keeps no record data: rows are read from the document as they are
// drawn. The project view calls FillList, RedrawVisibleRows, RedrawRow and
// ClearList; selection changes made elsewhere reach the page only through those.
class CMailingListView : public QWidget
{
  Q_OBJECT

public:
  explicit CMailingListView(IMailingListHost& host, QWidget* pParent = nullptr);
  ~CMailingListView() override;

  // The project document (not owned); set by the project view right after creation.
  void SetDocument(CRavenqulDoc* pDoc);
  CRavenqulDoc* GetDocument() const { return m_pDoc; }

  // Sets the caption; with bRebuild also the columns and one row per record.
  void FillList(bool bRebuild);
  // Redraws the pictures of the rows on screen (after a change of selection or results).
  void RedrawVisibleRows();
  // Redraws one row; row and record numbers are the same.
  void RedrawRow(int row);
  // The project is being reset: its list is gone, so are its rows.
  void ClearList();

  // The buttons, the selection menu's commands and the list's input.
  void OnSelectRecipients();
  void OnSelectionCommand(int id);
  void OnClearStatus();
  void OnChangeDB();
  void OnRecordClicked(int row, bool bShift);
  void OnSpace();

  CMailingListTable* GetListControl() const { return m_pList; }
  CMailingListModel* GetModel() const { return m_pModel; }
  CPathCaption* GetCaption() const { return m_pCaption; }
  QPushButton* GetSelectRecipientsButton() const { return m_pSelectRecipients; }
  // The anchor of Shift+click ranges: the record of the last click, or -1.
  int GetLastClickedRecord() const { return m_LastClickedRecord; }

private:
  // Records that have a row and exist in the document's list.
  int ListedRecordCount() const;
  void SelectRange(int anchor, int record);

  IMailingListHost& m_Host;
  CRavenqulDoc* m_pDoc = nullptr;
  CMailingListModel* m_pModel;
  CMailingListTable* m_pList;
  CPathCaption* m_pCaption;
  QPushButton* m_pSelectRecipients;
  QPushButton* m_pClearStatus;
  QPushButton* m_pChangeDB;
  int m_LastClickedRecord = -1;
};
