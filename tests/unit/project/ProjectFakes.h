/*
 * Test doubles for a project document: a view and a frame that record each call as text, so tests
 * can compare call order and arguments, and a database list that accepts any source, reports
 * 250000 records and fills only the first of its two values. Tests attach the view and frame to a
 * CRavenqulDoc, hand the list over with SetMailingList, and then inspect the public vectors after
 * an open or a save.
 */
#pragma once

#include <string>
#include <vector>

#include "lists/IMailingList.h"
#include "support/CRecordingMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/IDocumentFrame.h"
#include "project/IProjectView.h"

// Records what the document asks of its view, one word per call.
class CRecordingView : public IProjectView
{
public:
  void ClearPages() override { m_Calls.push_back("ClearPages"); }
  // The flag adds a suffix so a test can tell the two loads of an open apart: the round-trip test
  // expects "LoadPages" first and "LoadPages(full)" last.
  void LoadPages(bool bFull) override { m_Calls.push_back(bFull ? "LoadPages(full)" : "LoadPages"); }
  void SavePages(bool bSaveStatus) override { m_Calls.push_back(bSaveStatus ? "SavePages(status)" : "SavePages"); }
  void ClearModifiedFlags() override { m_Calls.push_back("ClearModifiedFlags"); }
  void RedrawMailingList() override { m_Calls.push_back("RedrawMailingList"); }
  // Joins all four arguments into one space-separated string, so a recorded result can be checked
  // with a single comparison.
  void ShowRecordResult(int record, const std::string& address, int code, const std::string& statusText) override
  {
    m_Calls.push_back("ShowRecordResult " + std::to_string(record) + " " + address + " " + std::to_string(code) +
                      " " + statusText);
  }
  void ShowMailingListTab() override { m_Calls.push_back("ShowMailingListTab"); }

  std::vector<std::string> m_Calls;
};

class CRecordingFrame : public IDocumentFrame
{
public:
  // The second argument is ignored; only the count is recorded, as "N Selected".
  void ShowSelectedCount(long count, int) override { m_SelectedTexts.push_back(std::to_string(count) + " Selected"); }
  // Keeps the pointer without owning it.
  void SetCurrentDocument(CRavenqulDoc* pDocument) override { m_pDocument = pDocument; }
  void SetCurrentProjectFile(const std::string& path) override { m_ProjectFiles.push_back(path); }
  void SetLastProjectDir(const std::string& folder) override { m_LastProjectDir = folder; }
  void AddToRecentFileList(const std::string& path) override { m_RecentFiles.push_back(path); }

  std::vector<std::string> m_SelectedTexts;
  CRavenqulDoc* m_pDocument = nullptr;
  std::vector<std::string> m_ProjectFiles;
  std::string m_LastProjectDir;
  std::vector<std::string> m_RecentFiles;
};

// Stands for a database list: answers with fixed values and leaves one field unread.
class CFakeDatabaseList : public IMailingList
{
public:
  // Succeeds for every source without reading anything. It records only m_DBFile, so a test can
  // see which file the document passed, and never touches the box or the failure.
  bool Open(const CListSource& source, IMessageBox&, CListOpenFailure&) override
  {
    m_Names.push_back(source.m_DBFile);
    return true;
  }
  const std::vector<std::string>& GetFieldNames() const override { return m_FieldNames; }
  int GetRecordCount() const override { return 250000; }
  // Two values are made but only the first is set, so the second stays empty. It succeeds for any
  // record number, even one past the 250000 it reports.
  bool ReadRecord(int record, std::vector<std::string>& values, int& count) override
  {
    values.assign(2, "");
    values[0] = "Name " + std::to_string(record);
    count = 2;
    return true;
  }
  // Counts closes so a test can check that the document released the list.
  void Close() override { ++m_Closed; }

  std::vector<std::string> m_Names;
  int m_Closed = 0;

private:
  std::vector<std::string> m_FieldNames{"Name", "Email"};
};
