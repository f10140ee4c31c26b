#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

// The large photo the picture benchmarks choose and decode: a 48-megapixel camera photo, progressive and
// sampled 4:4:4 as phones save them at their best quality.
constexpr int LargePhotoWidth = 8000;
constexpr int LargePhotoHeight = 6000;

// Writes the photo with libjpeg at quality 90: colour gradients, a fine texture and the sensor's noise,
// about 15 MB as a phone writes it. False when the file cannot be written.
bool WriteLargePhoto(const std::string& path);

// Writes a progressive JPEG of width x height pixels sampled 4:4:4 at quality 90, each pixel's RGB as
// pixel(x, y, rgb) sets it, in libjpeg's own scans or those given. False when the file cannot be written.
bool WriteProgressiveJpeg(const std::string& path, int width, int height,
                          void (*pixel)(int x, int y, JSAMPLE* rgb),
                          const std::vector<jpeg_scan_info>& scans = {});
