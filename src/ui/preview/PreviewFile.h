#pragma once

#include <string>

// The HTML preview file in the per-user program folder.
std::string PreviewFilePath(const std::string& programDir);

// Writes the merged HTML body to path with one CR LF per line break. Relative
// addresses in it are taken from messageFolder (ending in '/'), as the mail takes
// its pictures from there (none is named when it is empty). The file is private to
// the user (mode 0600) and replaces whatever stood at path, a symbolic link
// included, without writing through it. False when it cannot be written.
bool WritePreviewFile(const std::string& path, const std::string& body, const std::string& messageFolder);
