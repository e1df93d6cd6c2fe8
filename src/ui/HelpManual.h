#pragma once

#include <string>

// The installed HTML manual, or the one beside the sources when the program runs from
// its build folder; "" when neither is there.
std::string FindHelpManual();
