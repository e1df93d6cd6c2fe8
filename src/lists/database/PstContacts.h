#pragma once

#include <string>
#include <vector>

#include "lists/database/CContactFolder.h"

// The fields of every contact table, in order.
const std::vector<std::string>& PstContactFields();

// The folders of an Outlook data file that hold contacts, with their contacts, a
// folder before its subfolders. libpst reads the file in a child process, so that a
// crash or an endless loop of the library on a damaged file ends in a message
// instead of ending the program. Throws CDaoException.
std::vector<CContactFolder> ReadPstContactFolders(const std::string& path);
