#pragma once

#include <string>

// The file beside path with the same name and the given extension (".fpt"), found
// in any case of the extension as Windows would; empty when there is none.
std::string CompanionFile(const std::string& path, const char* extension);
