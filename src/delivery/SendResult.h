#pragma once

// The outcome of one delivery, kept in the low four bits of a record's status byte.
enum SendResult
{
  SR_NONE = 0,   // not sent (also an excluded address)
  SR_SENT = 1,   // handed to the SMTP server
  SR_FAILED = 2, // connection or sending failed
};
