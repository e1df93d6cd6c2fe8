#pragma once

#include <string>

// What the document asks of the view that shows it. The windowed program's project
// view implements it; without a view the document works the same and these calls
// have no effect (CNullProjectView).
class IProjectView
{
public:
  virtual ~IProjectView() = default;

  // Empties the pages (the project's sent items included).
  virtual void ClearPages() = 0;
  // Fills the message page from the document; with bFull the list page is rebuilt
  // too, the sent items are read again from their file and the message page comes
  // to the front.
  virtual void LoadPages(bool bFull) = 0;
  // Copies the message page into the document; with bSaveStatus the sent items are
  // saved to their file too.
  virtual void SavePages(bool bSaveStatus) = 0;
  virtual void ClearModifiedFlags() = 0;
  virtual void RedrawMailingList() = 0;
  // One send result, which the document has already recorded (status byte, helper
  // file, the project's sent items and their file): the view only shows it on the
  // Sent Items page and redraws the record's row.
  virtual void ShowRecordResult(int record, const std::string& address, int code, const std::string& statusText) = 0;
  virtual void ShowMailingListTab() = 0;
};

class CNullProjectView : public IProjectView
{
public:
  void ClearPages() override {}
  void LoadPages(bool) override {}
  void SavePages(bool) override {}
  void ClearModifiedFlags() override {}
  void RedrawMailingList() override {}
  void ShowRecordResult(int, const std::string&, int, const std::string&) override {}
  void ShowMailingListTab() override {}
};
