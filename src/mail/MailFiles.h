#pragma once

#include <string>

// Files that a message takes in: attachments and pictures.

// A relative path taken from baseFolder (the message file's folder); an absolute one,
// or any path when baseFolder is empty, as it is.
std::string ResolveMailPath(const std::string& baseFolder, const std::string& path);

// Identifies a regular file, so that one file named two ways is taken once.
bool RegularFileId(const std::string& path, unsigned long long& device, unsigned long long& inode);

// The file name without its folders.
std::string BaseName(const std::string& path);
