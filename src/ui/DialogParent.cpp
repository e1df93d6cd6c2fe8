/*
 * Tries the modal widget, then the active window, then the first visible QMainWindow among the
 * top-level widgets; a hidden main window is skipped.
 */
#include "ui/DialogParent.h"

#include <QApplication>
#include <QMainWindow>

QWidget* DialogParent()
{
  if (QWidget* modal = QApplication::activeModalWidget())
    return modal;
  if (QWidget* active = QApplication::activeWindow())
    return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(window) != nullptr && window->isVisible())
      return window;
  }
  return nullptr;
}
