#pragma once

#include <string>

#include "lists/database/FilePtr.h"

// The files of a database list reach a reader only when they are regular files: a
// pipe would make the open wait for a writer, and a device or a folder is never
// read as if it were the file. Each throws CDaoException naming the file (what:
// "The workbook") and the system's reason.

// For readers that open the file by its name.
void RequireRegularFile(const std::string& what, const std::string& path);

// A table or memo file opened for reading as a C stream.
FilePtr OpenRegularStream(const std::string& what, const std::string& path);
