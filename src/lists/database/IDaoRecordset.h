#pragma once

#include <string>

#include "lists/database/CFieldValue.h"

// A read-only set of records of one table or query, read by absolute position.
// Every failure is thrown as a CDaoException.
class IDaoRecordset
{
public:
  virtual ~IDaoRecordset() = default;

  virtual int GetFieldCount() = 0;
  virtual std::string GetFieldName(int index) = 0;
  // The records, counted up to COUNTED_RECORDS (a list holds no more than
  // MAX_RECORDS, and one more tells that it goes on); the set is never read into
  // memory for it.
  virtual long GetRecordCount() = 0;
  // Makes the record at index (from 0) the current one; throws when there is none.
  virtual void SetAbsolutePosition(long index) = 0;
  // A value of the current record.
  virtual CFieldValue GetFieldValue(int index) = 0;
};
