#pragma once

#include <cstdio>
#include <string>
#include <thread>

// Hears what is written to the process's standard error stream (descriptor 2) while it lives: a library
// that reports only there (the MDBTools ODBC driver tells of pages it cannot read so) can then be heard.
// Every byte passes on to the stream as it comes, through a pipe that a thread of the capture's own reads,
// so nothing is lost or held back, however much is written; the capture keeps the first MaxCapturedBytes
// of it. One capture at a time: the descriptor being the process's, whatever any thread writes
// meanwhile is heard, a driver's call on a worker thread too, and so would a second capture's stream be.
// The caller keeps captures from overlapping (the Access source holds its driver's lock meanwhile).
class ErrorStreamCapture
{
  public:
    // More than any report worth reading; a library that writes on and on is passed on, not kept.
    static constexpr size_t MaxCapturedBytes = 64 * 1024;

    ErrorStreamCapture();
    ~ErrorStreamCapture() { Stop(); }
    ErrorStreamCapture(const ErrorStreamCapture&) = delete;
    ErrorStreamCapture& operator=(const ErrorStreamCapture&) = delete;

    // Gives the stream back, once everything written to it meanwhile has passed on (later calls return
    // what the first returned), and returns what was written, its first MaxCapturedBytes.
    const std::string& Stop();

  private:
    // The reader's work: passes the pipe's bytes on to the stream and keeps the first ones, until Stop.
    void PassOn();
    // Passes on what the pipe holds; false at its end or on an error, true once it waits for more.
    bool PassOnWaiting();

    bool m_capturing = false; // the stream was taken, to be given back by Stop
    int m_saved = -1;         // the stream's own descriptor while the capture runs; -1 when it was closed
    int m_pipeRead = -1;      // the pipe that takes the stream meanwhile, read by m_reader
    int m_pipeWrite = -1;     // its writing end, kept until the stream is given back
    int m_stopRead = -1;      // tells the reader that the stream is given back
    int m_stopWrite = -1;
    std::thread m_reader;
    bool m_stopped = false;
    std::string m_text; // written by m_reader until it ends, read after
};
