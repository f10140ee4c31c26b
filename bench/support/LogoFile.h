#pragma once

#include <memory>
#include <string>

#include "objects/CPicture.h"

// The logo the output benchmarks put on every label: 2000 x 1000 pixels of colour gradients, as a PNG
// file (the PNG image handler registered). False when it cannot be written.
bool WriteLogo(const std::string& path);

// A picture of the logo file at path (written first when it is not there yet), placed at (x, y) with the
// size given in label units; null when the file could not be written or loaded.
std::unique_ptr<CPicture> LogoPicture(const std::string& path, double x, double y, double width,
                                      double height);
