#pragma once

#include <functional>
#include <string>

// Shows a file-open dialog and returns the chosen file's full path, or "" when the
// user cancelled. folder is where the dialog starts ("" lets the dialog choose);
// filter is in Qt's form, "Text Files (*.txt);;All Files (*)". The main window
// connects its file-dialog service here; tests answer with a script.
using CFileOpenChooser =
    std::function<std::string(const std::string& caption, const std::string& folder, const std::string& filter)>;
