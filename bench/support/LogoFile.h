#pragma once

#include <string>

// The logo the output benchmarks put on every label: 2000 x 1000 pixels of colour gradients, as a PNG
// file (the PNG image handler registered). False when it cannot be written.
bool WriteLogo(const std::string& path);
