/*
 * Opens a text list by indexing it into a local CTextList and moving it into place only on
 * success. m_Kind, set at that open, then chooses the rule that cuts each record's line into
 * values.
 */
#include "lists/CTextMailingList.h"

#include <algorithm>
#include <utility>

#include "lists/ListLimits.h"
#include "lists/ListSplitters.h"

std::vector<std::string> EudoraFieldNames() { return {"Alias", "EMAIL"}; }

bool CTextMailingList::Open(const CListSource& source, IMessageBox&, CListOpenFailure& failure)
{
  // The list open until now stays until this one is indexed.
  CTextList list;
  std::vector<std::string> names;
  const int kind = source.m_DBFileType;
  // Eudora books index their alias lines; any other kind is delimited, by a comma for
  // LSK_COMMA_TEXT and by a tab otherwise.
  const bool opened = kind == LSK_EUDORA
                          ? list.IndexEudora(source.m_DBFile, failure.m_Text)
                          : list.IndexDelimited(source.m_DBFile, kind == LSK_COMMA_TEXT ? ',' : '\t', names,
                                                failure.m_Text);
  if (!opened) {
    // The file could not be opened or read, or it named too many fields: the project no longer
    // describes a readable list.
    failure.m_bForgetProject = true;
    return false;
  }
  m_List = std::move(list);
  m_Kind = kind;
  // A Eudora book has no header line, so its two field names are fixed.
  m_FieldNames = kind == LSK_EUDORA ? EudoraFieldNames() : std::move(names);
  return true;
}

bool CTextMailingList::ReadRecord(int record, std::vector<std::string>& values, int& count)
{
  count = 0;
  if (!m_List.ReadLine(record, m_Line))
    return false;
  // A splitter may report more values than MAX_FIELDS; count is cut to it below.
  std::size_t found = 0;
  if (m_Kind == LSK_COMMA_TEXT)
    found = SplitQuoted(m_Line, ',', values, MAX_FIELDS);
  else if (m_Kind == LSK_EUDORA)
    found = SplitEudora(m_Line, values, MAX_FIELDS);
  else
    found = SplitTab(m_Line, values, MAX_FIELDS);
  // Values beyond the field table are not read.
  count = static_cast<int>(std::min(found, static_cast<std::size_t>(MAX_FIELDS)));
  return true;
}

void CTextMailingList::Close()
{
  m_List.Close();
  // m_Kind is left as it is; only the next successful Open sets it again.
  m_FieldNames.clear();
}
