#pragma once

#include <QStringList>
#include <string>

// The position of the first entry that begins with text, compared without regard to
// case; -1 when none does or text is empty.
int FindFirstStartingWith(const QStringList& entries, const std::string& text);
