#pragma once

#include <cstddef>
#include <string>

// What the user is told when a text of the message had to be cut to its limit;
// what names the text ("message body").
std::string CutNoticeText(const std::string& what, std::size_t limit);

// What the user is told when a text had to end at a NUL character, which no text
// can hold; kept is how many bytes came before it.
std::string NulCutNoticeText(const std::string& what, std::size_t kept);
