#pragma once

// Every linear pattern builder, for the drawing code's dispatch on the symbology.
#include "objects/linear/Codabar.h"
#include "objects/linear/Code11.h"
#include "objects/linear/Code128.h"
#include "objects/linear/Code39.h"
#include "objects/linear/Code93.h"
#include "objects/linear/GS1_128.h"
#include "objects/linear/MSI.h"
#include "objects/linear/PatternWidth.h"
#include "objects/linear/TwoOfFive.h"
