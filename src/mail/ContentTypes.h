#pragma once

#include <string>

// The media type of a file, from its extension; application/octet-stream when the
// extension says nothing.
std::string ContentTypeForPath(const std::string& path);
