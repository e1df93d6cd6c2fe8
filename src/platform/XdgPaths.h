#pragma once

#include <string>

// Where the program keeps its per-user files. The registry profile of the Windows
// program is one INI file under the configuration home; the program folder, which
// holds "exclude.txt", "Default.prj" and the like, is a writable per-user folder.

// $XDG_CONFIG_HOME, or ~/.config when it is unset or not absolute.
std::string GetConfigHome();
// $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute.
std::string GetDataHome();

// <config home>/Tallowbridge/Ravenquill.ini
std::string GetProfilePath();
// <data home>/Tallowbridge/Ravenquill, without a trailing slash. Not created here.
std::string GetProgramDir();
// The older settings file: the program file's path with ".ini" appended.
std::string GetOlderSettingsPath(const std::string& programFile);

// Creates the folder and any missing parents with mode 0700; true when it exists afterwards.
bool EnsureDirectory(const std::string& path);

// The folder part of a path (before its last '/'), "" when there is none.
std::string DirectoryOf(const std::string& path);

