#pragma once

// Starts wxGTK for a test program. Under a heavily loaded X server a connection is now and then refused,
// so opening the display is tried again a few times before the program gives up.
bool StartWxForTests(int& argc, char** argv);
