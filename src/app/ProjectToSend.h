#pragma once

#include <string>

// Why "-send" cannot start on the project at path, naming what is missing: no
// project named, or a file that cannot be opened and the reason. "" when the file
// is there to be opened.
std::string ProjectToSendProblem(const std::string& path);
