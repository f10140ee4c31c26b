/*
 * Producer and consumer around one mutex. The GUI thread takes a raster with TakeRaster, draws on
 * it and queues it with Write. Workers in WorkUntilClosed pop jobs, encode and save them in
 * WriteOne, then return the raster with GiveBack. The mutex guards the queue, the free rasters,
 * the counts and the results. m_jobReady wakes workers and m_rasterFree wakes the drawer. Finish
 * closes the queue, joins the workers and hands back the results sorted by record.
 */
#include "app/logic/PngFileWriters.h"

#include <algorithm>
#include <sched.h>

#include "platform/PngEncoder.h"
#include "platform/SafeFileWrite.h"

PngFileWriters::PngFileWriters(unsigned threads, int width, int height) : m_width(width), m_height(height)
{
    // Zero threads becomes one, so a worker always exists to drain the queue.
    threads = std::max(1u, threads);
    // Two waiting per worker beside the one it encodes keeps the workers fed while the GUI thread draws.
    const size_t rasterBytes = std::max<size_t>(1, size_t(4) * static_cast<size_t>(width) * height);
    // A 2000 x 1000 image takes 8,000,000 bytes, 536,870,912 / 8,000,000 = 67, clamped to 12 with
    // 4 threads; a 20000 x 10000 image gives 0, raised to 1.
    m_rasterLimit = std::clamp<size_t>(RasterMemory / rasterBytes, 1, size_t(3) * threads);
    for (unsigned k = 0; k < threads; ++k)
        m_workers.emplace_back([this] { WorkUntilClosed(); });
}

PngFileWriters::~PngFileWriters()
{
    std::vector<Failure> ignored;
    // Finish needs a failures vector; the destructor discards them. After an earlier Finish the
    // worker list is empty and nothing is joined again.
    Finish(&ignored);
}

unsigned PngFileWriters::DefaultThreads()
{
    // The processors this process may run on (taskset, containers), not all the machine has.
    cpu_set_t allowed;
    // Counts only the processors in the affinity mask; hardware_concurrency may return 0, hence
    // the floor of 1.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::unique_ptr<LabelRaster> PngFileWriters::TakeRaster()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Blocks until a raster is free or another may still be made under the limit.
        m_rasterFree.wait(lock, [this] { return !m_freeRasters.empty() || m_rastersMade < m_rasterLimit; });
        if (!m_freeRasters.empty()) {
            std::unique_ptr<LabelRaster> raster = std::move(m_freeRasters.back());
            m_freeRasters.pop_back();
            return raster;
        }
        // Counted under the lock but allocated outside it, so a slow allocation does not hold up
        // the workers.
        ++m_rastersMade;
    }
    return std::make_unique<LabelRaster>(m_width, m_height);
}

void PngFileWriters::GiveBack(std::unique_ptr<LabelRaster> raster)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A null raster or one without memory is dropped and uncounted, so the next TakeRaster
        // allocates again instead of waiting forever.
        if (raster && raster->IsOk())
            m_freeRasters.push_back(std::move(raster));
        else
            --m_rastersMade; // a raster without memory is not kept: the next one tries again
    }
    m_rasterFree.notify_one();
}

void PngFileWriters::Write(long long record, const wxString& path, std::unique_ptr<LabelRaster> raster)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A deep copy of the name, made here: the worker owns everything the job holds.
        m_queue.push_back(Job{record, wxString(path.wc_str()), std::move(raster)});
    }
    m_jobReady.notify_one();
}

long long PngFileWriters::Finish(std::vector<Failure>* failures, std::vector<Failure>* unconfirmed)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so a worker between its check and its wait cannot miss it.
        m_closed = true;
    }
    m_jobReady.notify_all();
    // Workers leave only once the queue is empty, so every queued file is written or failed before
    // the join returns.
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    const auto inRecordOrder = [](std::vector<Failure>& lines) {
        // Workers finish in any order; the lists are sorted by record and moved out, leaving the
        // members empty for a later Finish.
        std::sort(lines.begin(), lines.end(),
                  [](const Failure& a, const Failure& b) { return a.record < b.record; });
        std::vector<Failure> sorted = std::move(lines);
        lines.clear();
        return sorted;
    };
    *failures = inRecordOrder(m_failures);
    if (unconfirmed)
        *unconfirmed = inRecordOrder(m_unconfirmed);
    // Read without the lock: every worker has been joined.
    return m_written;
}

void PngFileWriters::WorkUntilClosed()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_jobReady.wait(lock, [this] { return m_closed || !m_queue.empty(); });
            // Closed with jobs left keeps the worker going; closed and empty ends it.
            if (m_queue.empty())
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Encoding and writing run outside the lock, so workers work in parallel.
        WriteOne(job);
        // The raster goes back whether or not the file was written.
        GiveBack(std::move(job.raster));
    }
}

void PngFileWriters::WriteOne(Job& job)
{
    std::vector<unsigned char> png;
    wxString error, warning;
    // The writer's messages name the file; an encoding failure gets it added.
    const bool encoded = EncodePng(*job.raster, FastPngCompression, &png, &error);
    if (!encoded)
        error = CannotWriteMessage(job.path, error);
    // A failed encoding skips the write, keeping the encoder's message.
    const bool written = encoded && WriteFileSafely(job.path, png.data(), png.size(), &error, &warning);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (written)
        ++m_written;
    else
        m_failures.push_back(Failure{job.record, error});
    // A warning is recorded apart from success, so a file can be both written and unconfirmed.
    if (!warning.empty())
        m_unconfirmed.push_back(Failure{job.record, warning});
}
