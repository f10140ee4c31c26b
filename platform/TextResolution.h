#pragma once

// Pixels per inch at which wxWidgets' graphics contexts lay out text on this platform: pango's cairo
// font map resolution (96 unless set otherwise), whatever the device's own resolution. A font of p points
// is p / 72 of that many device pixels tall on any context, a bitmap or a printer page alike.
double TextLayoutPixelsPerInch();
