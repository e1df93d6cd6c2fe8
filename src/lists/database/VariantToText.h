#pragma once

#include <string>

#include "lists/database/CFieldValue.h"

// The text of a database field value, as the list page, the merge and the export
// show it: numbers as a person writes them ("3.75", "10", "1250.50"), dates as
// "YYYY-MM-DD" with " HH:MM:SS" when the time is not midnight, "TRUE"/"FALSE",
// text unchanged, and nothing for a null value.
std::string VariantToText(const CFieldValue& value);
