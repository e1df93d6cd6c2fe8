/*
 * Picks where a window may open, with a testable overload taking the platform name and pointer.
 */
#include "ui/message/ScreenPlacement.h"

#include <QCursor>
#include <QGuiApplication>

QPoint PlaceableScreenPoint(const QPoint& point, const QString& platformName, const QPoint& pointer)
{
  // A prefix match also covers names such as "wayland-egl".
  return platformName.startsWith(QLatin1String("wayland")) ? pointer : point;
}

QPoint PlaceableScreenPoint(const QPoint& point)
{
  return PlaceableScreenPoint(point, QGuiApplication::platformName(), QCursor::pos());
}
