#pragma once

#include <string_view>

// A quick plausibility test of an address, not a full check: at least five bytes,
// starting with an ASCII letter or digit, one at sign, a dot, and no blank.
bool IsValidEmailAddress(std::string_view text);
