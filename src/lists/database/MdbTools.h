#pragma once

// The mdbtools headers include glib inside their extern "C" block; glib's C++
// parts must be seen first, outside it.
#include <glib.h>

#include <mdbsql.h>
#include <mdbtools.h>
