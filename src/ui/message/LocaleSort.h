#pragma once

#include <QStringList>

// The texts in the order a person expects in lists: the user's locale, case-blind.
QStringList SortedCaseBlind(QStringList texts);
