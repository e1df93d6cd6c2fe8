#pragma once

// The result of one send attempt, kept in the low bits of the record's status byte.
enum SendResult
{
  SR_NONE = 0,    // not sent; also an address on the exclusion list
  SR_SENT = 1,
  SR_FAILED = 2,
};
