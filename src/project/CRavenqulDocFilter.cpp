// The record filter of the project document.
#include <cstdlib>

#include "lists/CListReads.h"
#include "project/CRavenqulDoc.h"
#include "project/EmailAddress.h"
#include "project/FilterComparison.h"
#include "project/IProjectView.h"
#include "project/RecordStatus.h"
#include "project/SendResult.h"

namespace {

bool StartsWithDigit(const std::string& text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

// The order of two values: numbers when both start with a digit (the leading
// digits count, so "12ab" is 12), else byte by byte as unsigned bytes.
int CompareOrder(const std::string& fieldValue, const std::string& value)
{
  if (StartsWithDigit(fieldValue) && StartsWithDigit(value)) {
    // strtoll saturates where a longer run of digits would overflow.
    const long long a = std::strtoll(fieldValue.c_str(), nullptr, 10);
    const long long b = std::strtoll(value.c_str(), nullptr, 10);
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  return fieldValue.compare(value);
}

}  // namespace

bool CRavenqulDoc::MatchRecordValue(const std::string* fieldValue, int comparison, const std::string& value,
                                    int record) const
{
  if (fieldValue == nullptr)
    return false;
  switch (comparison) {
  case FC_EQUALS:
    return *fieldValue == value;
  case FC_NOT_EQUAL:
    return *fieldValue != value;
  case FC_CONTAINS:
    return fieldValue->find(value) != std::string::npos;
  case FC_GREATER:
    return CompareOrder(*fieldValue, value) > 0;
  case FC_GREATER_EQUAL:
    return CompareOrder(*fieldValue, value) >= 0;
  case FC_LESS:
    return CompareOrder(*fieldValue, value) < 0;
  case FC_LESS_EQUAL:
    return CompareOrder(*fieldValue, value) <= 0;
  case FC_VALID_ADDRESS:
    return IsValidEmailAddress(*fieldValue);
  case FC_SEND_FAILED: {
    const int result = GetRecordResult(record);
    return result != SR_NONE && result != SR_SENT;
  }
  case FC_SEND_SUCCEEDED:
    return GetRecordResult(record) == SR_SENT;
  default:
    return false;
  }
}

void CRavenqulDoc::SelectByQuery(int fieldIndex1, int comparison1, const std::string& value1, int join,
                                 int fieldIndex2, int comparison2, const std::string& value2, bool unselectFirst)
{
  if (comparison1 < 0)
    return;
  if (unselectFirst)
    OnUnselectAllRecipients();
  if (fieldIndex2 < 0 || comparison2 < 0)
    join = FJ_SINGLE;

  static const std::string EMPTY;
  std::vector<std::string> values;
  // A field index beyond the record's values reads as an empty value; one outside
  // the field table has no value at all, and its condition never holds.
  const auto field = [&values](int index) -> const std::string* {
    if (index < 0 || index >= MAX_FIELDS)
      return nullptr;
    return static_cast<std::size_t>(index) < values.size() ? &values[static_cast<std::size_t>(index)] : &EMPTY;
  };

  // One look at whether the list's file changed serves the whole pass.
  const CListReads reads(*m_pMailingList);
  for (int record = 0; record < m_Records.GetRecordCount(); ++record) {
    int selected = 0;
    int result = 0;
    int count = 0;
    ReadRecord(record, selected, result, values, count);
    const auto first = [&] { return MatchRecordValue(field(fieldIndex1), comparison1, value1, record); };
    const auto second = [&] { return MatchRecordValue(field(fieldIndex2), comparison2, value2, record); };
    bool match = false;
    if (join == FJ_SINGLE)
      match = first();
    else if (join == FJ_AND)
      match = first() && second();
    else if (join == FJ_OR)
      match = first() || second();
    if (match)
      m_Records.Select(record);
  }

  SetModifiedFlag(true);
  ForEachView([](IProjectView& v) { v.RedrawMailingList(); });
  UpdateSelectedCount(-1);
}

void CRavenqulDoc::OnSelectFailed() { SelectByQuery(0, FC_SEND_FAILED, "", FJ_SINGLE, 0, 0, "", true); }
