#pragma once

#include <QPoint>
#include <QString>

// Where a window asked to open at a screen point can open: at that point, or at the
// mouse pointer on platforms that do not let a program place its windows (Wayland).
QPoint PlaceableScreenPoint(const QPoint& point, const QString& platformName, const QPoint& pointer);
// The same for the running platform and the pointer's position now.
QPoint PlaceableScreenPoint(const QPoint& point);
