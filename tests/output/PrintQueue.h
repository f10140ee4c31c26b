#pragma once

// The private print queue of scripts/test-printer.sh, as the printing tests use it.

#include <functional>
#include <set>
#include <string>

// The folder the queue writes each job to as "job-N.pdf", or an empty text when no queue is running.
std::string PrintOutputFolder();

// The printed files in the folder.
std::set<std::string> PrintedFiles(const std::string& folder);

// Runs print and returns its result. With no print server GTK's print call never returns, so a print
// that hangs ends the test program after two minutes.
bool WithinPrintTimeout(const std::function<bool()>& print);

// The first printed file not in `before`, once the queue is empty; empty after two minutes.
std::string WaitForPrintedFile(const std::string& folder, const std::set<std::string>& before);
