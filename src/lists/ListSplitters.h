#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The rules that cut one line of a text list (given without its line end) into
// values. Each stores at most maxValues values in values (replacing what it held)
// and returns how many values the line holds, which may be more.

// Header lines of both delimited kinds and records of comma lists. A double quote
// opens a quoted part in which the delimiter is text; inside it "" is one quote
// character and a single quote ends the value, together with the one character
// after it (normally the delimiter).
std::size_t SplitQuoted(std::string_view line, char delimiter, std::vector<std::string>& values,
                        std::size_t maxValues);

// Records of tab lists: every tab splits, quoted or not. A value loses one double
// quote at its start and one at its end; in a value that started with a quote, ""
// is one quote character.
std::size_t SplitTab(std::string_view line, std::vector<std::string>& values, std::size_t maxValues);

// Records of a Eudora address book: "alias", one separator, the nickname (up to a
// blank, or quoted), then the first address (the text up to the first comma).
std::size_t SplitEudora(std::string_view line, std::vector<std::string>& values, std::size_t maxValues);
