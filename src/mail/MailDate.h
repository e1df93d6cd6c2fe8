#pragma once

#include <ctime>
#include <string>

// "Tue, 3 Jun 2025 14:05:09 +0200": the local time with its offset from UTC, in
// English whatever the locale, as a Date header needs it.
std::string FormatMailDate(std::time_t date);
