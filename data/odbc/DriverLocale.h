#pragma once

// PostgreSQL's driver learns its character set at each connection by setting the process's character
// type locale from the environment (setlocale(LC_CTYPE, "")), unless PGCLIENTENCODING names one. Made on
// a source's thread while the window's thread reads the locale (the X11 calls do), that frees the locale's
// name under the reader. Called once at start-up, before any other thread: sets the locale the driver
// would set, and names its character set to the driver, which then leaves the locale alone. A
// PGCLIENTENCODING the user set stays.
void SetLocaleForDrivers();
