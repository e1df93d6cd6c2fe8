#pragma once

#include <string>
#include <string_view>

// Base64 as SMTP AUTH uses it: one line, padded, no line breaks.
std::string Base64Encode(std::string_view bytes);
