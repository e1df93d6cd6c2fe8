/*
 * Test host for the new-project wizard that saves and opens through the given document and shows
 * each outcome with that document's message box; identification always cancels and the
 * emptied-project view does nothing.
 */
#pragma once

#include <string>

#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"
#include "project/newproject/INewProjectHost.h"
#include "settings/CIdentificationSettings.h"

// The main window's part: Save As names the project at path ("" cancels).
class CSavingHost : public INewProjectHost
{
public:
  explicit CSavingHost(CRavenqulDoc& doc) : m_Doc(doc) {}
  bool OnFileSave() override
  {
    return !m_SaveAs.empty() && ShowOutcome(m_Doc.OnSaveDocument(m_SaveAs), m_Doc.GetMessageBox());
  }
  bool OpenDocumentFile(const std::string& path, bool) override
  {
    return ShowOutcome(m_Doc.OnOpenDocument(path), m_Doc.GetMessageBox());
  }
  int ShowIdentificationDialog(CIdentificationSettings&) override { return IDCANCEL; }
  std::string GetProgramDir() override { return m_ProgramDir; }
  void ShowEmptiedProject() override {}

  std::string m_SaveAs;
  std::string m_ProgramDir;

private:
  // Held by reference, so the document must outlive the host.
  CRavenqulDoc& m_Doc;
};
