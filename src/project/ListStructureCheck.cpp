#include "project/ListStructureCheck.h"

#include <algorithm>

#include "lists/CMailingList.h"
#include "platform/IMessageBox.h"
#include "project/CRavenqulDoc.h"

ListStructure CompareListStructure(CRavenqulDoc& doc, const std::string& path)
{
  // The other list is opened on the side by the readers the project loads its list
  // with, and a failure is reported through the same message box.
  CMailingList other;
  CListOpenFailure failure;
  if (!other.Open(doc.ListSourceAt(path), doc.GetMessageBox(), failure)) {
    if (!failure.m_Text.empty())
      doc.GetMessageBox().Show(failure.m_Text, MB_OK | MB_ICONEXCLAMATION);
    return ListStructure::LS_UNREADABLE;
  }
  // The document's field names are those of its open list.
  const std::vector<std::string>& names = other.GetFieldNames();
  const bool same = std::ssize(names) == doc.GetFieldCount() &&
                    std::equal(names.begin(), names.end(), doc.GetFieldNames().begin());
  return same ? ListStructure::LS_SAME : ListStructure::LS_DIFFERENT;
}

std::string ListFileFor(const CRavenqulDoc& doc, const std::string& path)
{
  std::string file = path;
  if (IsFolderListKind(doc.GetListSource().m_DBFileType))
    CRavenqulDoc::StripFileName(file);
  return file;
}
