#pragma once

class QWidget;

// The window a dialog or message box belongs to: the modal window on top, else the
// active window, else the program's main window (an offscreen or freshly started
// program may have no active window). Null before any window exists.
QWidget* DialogParent();
