#pragma once

#include <string>

#include "mail/CFileStamp.h"

// Files that a message takes in: attachments and pictures.

// A relative path taken from baseFolder (the message file's folder); an absolute one,
// or any path when baseFolder is empty, as it is.
std::string ResolveMailPath(const std::string& baseFolder, const std::string& path);

// The stamp of a regular file. False, with reason saying why, for a path that names
// nothing or something else (a folder, a device, a pipe).
bool StampRegularFile(const std::string& path, CFileStamp& stamp, std::string& reason);

// Reads a regular file whole. Nothing else is ever opened: a pipe or a device could
// make the read wait for ever or never end. False, with reason, otherwise.
bool ReadRegularMailFile(const std::string& path, std::string& data, CFileStamp& stamp, std::string& reason);

// The file name without its folders.
std::string BaseName(const std::string& path);
