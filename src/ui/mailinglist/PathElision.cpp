/*
 * Shortens a path to a pixel width, keeping the part from the last slash whole and searching for
 * the longest start of the folder that fits before an ellipsis.
 */
#include "ui/mailinglist/PathElision.h"

#include <QFontMetrics>

QString ElidePath(const QString& path, const QFontMetrics& metrics, int width)
{
  if (metrics.horizontalAdvance(path) <= width)
    return path;
  const QString ellipsis(QChar(0x2026));
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const QString tail = slash > 0 ? path.mid(slash) : QString();
  // A path with no slash past its first character, or whose file name alone does not fit, falls
  // back to Qt's middle elision.
  if (tail.isEmpty() || metrics.horizontalAdvance(ellipsis + tail) > width)
    return metrics.elidedText(path, Qt::ElideMiddle, width);
  // The longest start of the folder that still fits before the ellipsis.
  qsizetype low = 0;
  qsizetype high = slash;
  while (low < high) {
    // Rounding middle up keeps low moving, so the loop ends; low is always a length that fits, at
    // worst 0, which was checked above.
    const qsizetype middle = (low + high + 1) / 2;
    if (metrics.horizontalAdvance(path.left(middle) + ellipsis + tail) <= width)
      low = middle;
    else
      high = middle - 1;
  }
  // A cut between the two halves of a surrogate pair would leave half a character, so that half
  // goes too.
  if (low > 0 && path.at(low - 1).isHighSurrogate())
    --low;
  return path.left(low) + ellipsis + tail;
}
