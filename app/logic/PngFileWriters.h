#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <wx/string.h>

#include "platform/LabelRaster.h"

// Writes finished label images as PNG files on worker threads, so that the GUI thread draws the next
// labels while earlier ones are compressed and saved. A fixed set of rasters goes round: the GUI thread
// takes one, draws a label on it and queues it; a worker encodes it, writes the file through
// WriteFileSafely and hands the raster back. Only rasters and file names cross the threads; no toolkit
// object does.
class PngFileWriters
{
  public:
    // A file that could not be written, or was saved but not confirmed on disk: its record and a line
    // naming the file and the reason.
    struct Failure {
        long long record;
        wxString line;
    };

    // threads workers (at least one) for images of width x height pixels. As many rasters go round as
    // keep the workers busy, fewer for large images: together they stay under RasterMemory bytes, but
    // there is always one.
    PngFileWriters(unsigned threads, int width, int height);
    // Waits for the queued files, as Finish does.
    ~PngFileWriters();
    PngFileWriters(const PngFileWriters&) = delete;
    PngFileWriters& operator=(const PngFileWriters&) = delete;

    // A raster to draw the next label on, with the last label's pixels still in it; waits while every
    // raster is in use. Check IsOk: the memory may not be had.
    std::unique_ptr<LabelRaster> TakeRaster();
    // Queues the drawn raster to be written as the PNG file path.
    void Write(long long record, const wxString& path, std::unique_ptr<LabelRaster> raster);
    // Returns a raster that will not be written.
    void GiveBack(std::unique_ptr<LabelRaster> raster);
    // Waits until every queued file is written or has failed and ends the workers. Returns the number
    // of files written; failures holds the others, in record order, and unconfirmed, when given, the
    // written files that the system could not confirm on disk, with the warning, in record order.
    long long Finish(std::vector<Failure>* failures, std::vector<Failure>* unconfirmed = nullptr);

    // Worker threads for an export: one per processor the process may use.
    static unsigned DefaultThreads();
    static constexpr size_t RasterMemory = size_t(512) << 20;

  private:
    struct Job {
        long long record = 0;
        wxString path;
        std::unique_ptr<LabelRaster> raster;
    };

    void WorkUntilClosed();
    void WriteOne(Job& job);

    const int m_width, m_height;
    std::mutex m_mutex;
    std::condition_variable m_jobReady;
    std::condition_variable m_rasterFree;
    std::deque<Job> m_queue;
    std::vector<std::unique_ptr<LabelRaster>> m_freeRasters;
    size_t m_rasterLimit;
    size_t m_rastersMade = 0;
    bool m_closed = false;
    long long m_written = 0;
    std::vector<Failure> m_failures;
    std::vector<Failure> m_unconfirmed;
    std::vector<std::thread> m_workers;
};
