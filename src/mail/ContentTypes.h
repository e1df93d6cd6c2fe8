#pragma once

#include <string>
#include <string_view>

// The media type of a file, from its extension; application/octet-stream when the
// extension says nothing.
std::string ContentTypeForPath(const std::string& path);

// The media type of a picture that mail readers show, from the file's own bytes:
// PNG, JPEG, GIF, BMP and WebP by their signatures, SVG by its extension and its
// "<svg" element. Empty for anything else, whatever its name says.
std::string PictureTypeOf(const std::string& path, std::string_view data);
