#pragma once

#include <wx/string.h>

// The MDBTools driver can loop for ever on a damaged Access file, in C, where no thread or cancel reaches
// it: so the file is first read once by the same driver in a process of its own, the program
// "quillon-access-check" beside this one, under limits of processor time, memory and output.

// What the driver is given for the open file: its name through /proc, since the driver reads no path
// with a ";", a brace or a letter outside ASCII.
wxString AccessConnection(int fileDescriptor);

// The checker's work on the file open as `fileDescriptor`: connects, lists every table and reads each
// one's columns, all that makes the driver read the catalogue and the table definitions. Returns once
// the driver has answered, whatever it answered: the program itself then says what the file is.
void ReadAccessCatalogue(int fileDescriptor);

class RunControl;

// How many seconds of processor time the checker is given: a whole file takes a small part of one.
constexpr unsigned AccessCheckSeconds = 5;
// How many seconds it may take on the clock: a file on a share that stops answering leaves it asleep in
// a read, where it spends no processor time.
constexpr unsigned AccessCheckWallSeconds = 15;

// Runs the checker on the open file and returns why the file cannot be read, the sentence after "Cannot
// read Access database \"...\": "; empty when the driver read the catalogue through. A stop of `control`
// kills the checker at once (the answer then does not matter).
wxString AccessFileReadApart(int fileDescriptor, RunControl* control = nullptr);
