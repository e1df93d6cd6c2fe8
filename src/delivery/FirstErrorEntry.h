#pragma once

#include <string>

// The text of the first "<error>...</error>" entry of a mail component's log (the
// inside of its CDATA section when it has one). A text without such an entry, or
// with the mark at its very start, is returned whole: "Success" stays "Success".
std::string FirstErrorEntry(const std::string& log);
