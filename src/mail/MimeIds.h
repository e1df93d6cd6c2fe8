#pragma once

#include <string>

// Random texts for boundaries, Content-IDs and Message-IDs: unpredictable, and never
// found in a quoted-printable or base64 body (a boundary holds "=_").

// hexDigits random hexadecimal digits.
std::string RandomHex(std::size_t hexDigits);
std::string MakeBoundary();
