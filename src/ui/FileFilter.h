#pragma once

#include <QString>
#include <string>

// A Windows file filter ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||") in Qt's
// form ("Text Files (*.txt);;All Files (*)"): the patterns of an entry go in
// parentheses after its description, in place of any the description already shows,
// and "*.*" becomes "*" so that names without an extension are offered too.
QString ToQtFileFilter(const std::string& windowsFilter);

// The other way, for pages that speak Qt's form to the window's dialogs:
// "Text Files (*.txt);;All Files (*)" becomes "Text Files (*.txt)|*.txt|All Files (*)|*|".
std::string ToWindowsFileFilter(const QString& qtFilter);
