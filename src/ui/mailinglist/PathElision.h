#pragma once

#include <QString>

class QFontMetrics;

// A path shortened to fit a width: the start of its folder, an ellipsis, and its
// file name whole, as long as the file name fits; otherwise the text is shortened in
// the middle. A path that fits comes back as it is.
QString ElidePath(const QString& path, const QFontMetrics& metrics, int width);
