#pragma once

#include <string>

#include "mail/CMailError.h"
#include "project/SendResult.h"

// What became of one message: SR_SENT, or SR_FAILED with its cause. One value from
// the mail sender through the delivery to the record that keeps it.
struct CSendOutcome
{
  int m_Result = SR_FAILED;
  // Kind None when the message was sent.
  CMailError m_Error;

  static CSendOutcome Sent() { return {SR_SENT, {}}; }
  static CSendOutcome Failed(CMailError error) { return {SR_FAILED, std::move(error)}; }

  bool WasSent() const { return m_Result == SR_SENT; }
  // The text kept with the record: "Success", or what went wrong.
  std::string StatusText() const
  {
    if (WasSent())
      return "Success";
    return m_Error.m_Text.empty() ? "The message could not be sent" : m_Error.m_Text;
  }
  CRecordResult ForRecord() const { return {m_Result, StatusText()}; }
};
