#pragma once

#include <string>

// The HTML manual as seen from the folder of the program file: where the install
// puts it, whatever the prefix, and where a build tree keeps its copy; "" when it is
// not there.
std::string FindHelpManual(const std::string& programDir);
