#pragma once

#include <string>
#include <vector>

#include "lists/CListSource.h"

class IMessageBox;

// Why a list did not open.
struct CListOpenFailure
{
  // The reason, for the caller to show; "" when the reader has shown it already.
  std::string m_Text;
  // The source is no longer the list its project names (a text list that cannot be
  // read, a table or query that is gone), so that the project is not to be opened by
  // itself at the next start.
  bool m_bForgetProject = false;
};

// A mailing list held open: opened from its source, it names its fields, counts its
// records and reads any record by its position, from the source each time, so that
// a list costs its index in memory and not its records.
class IMailingList
{
public:
  virtual ~IMailingList() = default;

  // Opens the list that source describes in place of the one open now; a failure
  // leaves that one open as it was. A reader that shows its failures itself (the
  // databases) shows them through messageBox.
  [[nodiscard]] virtual bool Open(const CListSource& source, IMessageBox& messageBox, CListOpenFailure& failure) = 0;
  virtual const std::vector<std::string>& GetFieldNames() const = 0;
  // The records that are read: at most MAX_RECORDS.
  virtual int GetRecordCount() const = 0;
  // True when the source holds more records than MAX_RECORDS, of which only the
  // first are read; the caller tells the user.
  virtual bool IsCutAtLimit() const { return false; }
  // The values of a record, in field order, as text (values holds them and nothing
  // else), and in count their number. A record may have fewer values than the list
  // has fields. False, with count 0, when the record cannot be read.
  [[nodiscard]] virtual bool ReadRecord(int record, std::vector<std::string>& values, int& count) = 0;
  // Why the last ReadRecord failed, when it can say (the list's file has changed since
  // it was opened); "" otherwise.
  virtual std::string GetReadError() const { return {}; }
  // The reads from BeginReads to EndReads take the list's file as it was at
  // BeginReads, which looks once whether it has changed since the list was opened,
  // instead of at every record: the document's filter begins them for its pass over
  // the list. False, with GetReadError, when it has changed (the reads then fail).
  // Outside them every read looks. CListReads begins and ends them.
  [[nodiscard]] virtual bool BeginReads() { return true; }
  virtual void EndReads() {}
  // Releases the open list, if any.
  virtual void Close() = 0;
};
