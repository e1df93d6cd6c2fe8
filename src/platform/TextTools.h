#pragma once

#include <string_view>

// Small text helpers every layer uses.

// Without blanks, tabs, line breaks, vertical tabs and form feeds at either end.
std::string_view TrimWhiteSpace(std::string_view text);

// Equal letter for letter, A to Z matching a to z.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
