#pragma once

#include <string>

// The Access reader's SQL knows one table, plain names, single-quoted strings and
// no parentheses. Rewrites a saved query's statement in that form where it keeps
// its meaning; throws CDaoException with the reason when it cannot.
std::string ToMdbSql(const std::string& accessSql);
