#pragma once

#include <string>

// The result of one send attempt, kept in the low bits of the record's status byte.
enum SendResult
{
  SR_NONE = 0,    // not sent; also an address on the exclusion list
  SR_SENT = 1,
  SR_FAILED = 2,
};

// What a record keeps of its send attempt: the result and the text shown with it.
struct CRecordResult
{
  int m_Code = SR_NONE;
  std::string m_StatusText;
};
