#pragma once

// The windowed program lives in a library of its own, which the program opens only
// when there is a display: a send in the terminal then maps no toolkit library.
// The library's file name; the program looks for it at a place relative to its own
// folder, which holds wherever the program is installed.
inline constexpr const char* WINDOWS_LIBRARY = "libravenquill-windows.so";
// The one function the library offers: the windowed program, with main's arguments.
inline constexpr const char* WINDOWS_ENTRY = "RavenquillRunWindowed";
using RunWindowedFunction = int (*)(int argc, char** argv);

extern "C" int RavenquillRunWindowed(int argc, char** argv);
