#pragma once

#include <cstddef>

#include "lists/ListLimits.h"

// The body holds this many bytes of text.
constexpr std::size_t MAX_BODY_BYTES = 399999;
