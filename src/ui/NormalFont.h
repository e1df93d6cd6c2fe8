#pragma once

#include <QFont>

struct CFontSpec;

// The application's interface font as Qt draws it. The face may not exist here; the
// font system then takes the nearest sans-serif face. The height is the cell height
// of the Windows font description, of which the letters take about five sixths.
QFont ToQFont(const CFontSpec& description);
