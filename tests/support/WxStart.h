#pragma once

// Starts wxGTK for a test program, with wxWidgets' log going to the standard error stream. Under a
// heavily loaded X server a connection is now and then refused, so opening the display is tried again a
// few times before the program gives up.
bool StartWxForTests(int& argc, char** argv);
