#pragma once

#include <string>

// Says on standard error that the window cannot start, and why; returns the exit
// status of a project not sent.
int ReportWindowCannotStart(const std::string& reason);
