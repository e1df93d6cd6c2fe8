#pragma once

#include <string>

// What the user is told when one of the project's files could not be written: what
// the file is ("The status helper file"), its path and the reason in the system's
// words: "... could not be written (reason)."
std::string FileError(const std::string& what, const std::string& path, const std::string& reason);
