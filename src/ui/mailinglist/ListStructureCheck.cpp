#include "ui/mailinglist/ListStructureCheck.h"

#include <algorithm>

#include "project/CRavenqulDoc.h"

namespace {

bool IsFolderKind(int kind)
{
  return kind == LSK_DBASE || kind == LSK_PARADOX || kind == LSK_FOXPRO || kind == LSK_LOTUS;
}

}  // namespace

ListStructure CompareListStructure(CRavenqulDoc& doc, const std::string& path)
{
  // A document of its own loads the file exactly as the project would, through the
  // same readers, and reports a failure through the same message box.
  CRavenqulDoc other(doc.GetMessageBox());
  other.SetPathName(doc.GetPathName());
  other.m_DBFileType = doc.m_DBFileType;
  other.m_DBTable = doc.m_DBTable;
  other.m_DBQuery = doc.m_DBQuery;
  other.m_DAOConnectString = doc.m_DAOConnectString;
  other.m_ODBCDSN = doc.m_ODBCDSN;
  other.m_ODBCLogin = doc.m_ODBCLogin;
  other.m_ODBCPassword = doc.m_ODBCPassword;
  other.m_DBFile = path;
  if (!other.LoadMailingList())
    return ListStructure::LS_UNREADABLE;
  const auto count = static_cast<std::ptrdiff_t>(doc.m_FieldCount);
  const bool same = other.m_FieldCount == doc.m_FieldCount &&
                    std::equal(doc.m_FieldNames.begin(), doc.m_FieldNames.begin() + count,
                               other.m_FieldNames.begin());
  return same ? ListStructure::LS_SAME : ListStructure::LS_DIFFERENT;
}

std::string ListFileFor(const CRavenqulDoc& doc, const std::string& path)
{
  std::string file = path;
  if (IsFolderKind(doc.m_DBFileType))
    CRavenqulDoc::StripFileName(file);
  return file;
}
