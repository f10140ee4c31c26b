#pragma once

#include <cstdio>
#include <string>

// Keeps apart what is written to the process's standard error stream (descriptor 2) while it lives: a
// library that reports only there (the MDBTools ODBC driver tells of pages it cannot read so) can then be
// heard. Everything captured is written on to the stream when the capture stops, so nothing is lost.
// One capture at a time, made and stopped on one thread; the descriptor being the process's, whatever
// any thread writes meanwhile is captured, a driver's call on a worker thread too.
class ErrorStreamCapture
{
  public:
    ErrorStreamCapture();
    ~ErrorStreamCapture() { Stop(); }
    ErrorStreamCapture(const ErrorStreamCapture&) = delete;
    ErrorStreamCapture& operator=(const ErrorStreamCapture&) = delete;

    // Ends the capture (once; later calls return what the first returned) and returns what was written,
    // its first 64 KB.
    const std::string& Stop();

  private:
    int m_saved = -1;            // the stream's own descriptor while the capture runs
    std::FILE* m_file = nullptr; // the unnamed file that takes the stream meanwhile
    bool m_stopped = false;
    std::string m_text;
};
