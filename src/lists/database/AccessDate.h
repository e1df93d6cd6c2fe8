#pragma once

#include "lists/database/CDateTime.h"

// An Access date/time value (an OLE date). Access keeps a time of day as a value on
// day zero (1899-12-30), which therefore means "no date": such a value is the time
// alone, never a time on 1899-12-30.
CDateTime AccessDateTime(double oleDate);
