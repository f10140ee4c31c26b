#pragma once

#include <string>

// The large photo the picture benchmarks choose and decode: a 48-megapixel camera photo, progressive and
// sampled 4:4:4 as phones save them at their best quality.
constexpr int LargePhotoWidth = 8000;
constexpr int LargePhotoHeight = 6000;

// Writes the photo with libjpeg at quality 90: colour gradients and fine detail for the entropy coder.
// False when the file cannot be written.
bool WriteLargePhoto(const std::string& path);
