#pragma once

#include <QString>

// The readable text of an HTML body: what it says without its markup, line breaks
// where its blocks end. Nothing is fetched or read for its pictures.
QString HtmlToReadableText(const QString& html);
