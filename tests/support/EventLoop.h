#pragma once

// Runs the toolkit's event loop, as the program does, for `milliseconds`: what it waits for (drawing,
// timers, deferred calls) happens meanwhile.
void RunEventLoop(int milliseconds);
