#pragma once

#include <string>

// Paths of a project's companion files. They are always found beside the project
// file: a path stored in a project file may name a Windows folder or any other
// place, and must never make the program read or write a file elsewhere.

// The path with the extension of its file name replaced by extension (given
// without the dot); a name without an extension gets one.
std::string ReplaceExtension(const std::string& path, const std::string& extension);

// The file name of a stored path, which may use '\' or '/' as separator.
std::string StoredFileName(const std::string& storedPath);

// The file whose lock a send run of the project holds while it runs.
std::string RunLockPath(const std::string& projectPath);

// True for the empty project that start-up opens, known by its file name alone.
bool IsDefaultProject(const std::string& path);

// The file name of the stored path in the project's folder; "" when the stored path
// names no file.
std::string BesideProject(const std::string& projectPath, const std::string& storedPath);

// The companion file: the file name of the stored path in the project's folder when
// it has the companion's extension (a project renamed on disk keeps finding its
// files), else the project path with that extension.
std::string CompanionPath(const std::string& projectPath, const std::string& storedPath,
                          const std::string& extension);

// True when a companion file of the project at projectPath (message, field-name or
// status helper file) would be the project file itself or another companion, as
// for a project named "Letter.msg".
bool CompanionsCollide(const std::string& projectPath);
