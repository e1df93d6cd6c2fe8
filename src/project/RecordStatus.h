#pragma once

#include <cstdint>

// One status byte per record slot: bit 7 selects the record for sending, the low
// four bits hold the last send result (SendResult). Bits 4 to 6 are never set here
// and are kept as they are.
constexpr std::uint8_t RS_SELECTED = 0x80;
constexpr std::uint8_t RS_RESULT_MASK = 0x0F;
// A fresh table, and a project without a status helper file: selected, not sent.
constexpr std::uint8_t RS_INITIAL = 0x80;
