#pragma once
// Writes 24-bit RGB pixels as a PNG file, uncompressed (stored deflate blocks), for
// the window screenshots that the tests leave for a person to look at.

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::testing {

// rgb holds height rows of width pixels, top row first, three bytes a pixel.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace vantorel::testing
