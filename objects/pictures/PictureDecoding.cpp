/*
 * Turns a picture's size and the size it must fit into reduction factors, decode budgets and work
 * estimates, and reduces decoded rows into a smaller image by averaging boxes of pixels. A decoder
 * builds a BoxReducer with the full size and factors, which holds its output and working memory in
 * a DecodeBudget, then calls Pass for each interlaced grid of pixels, Row for the rows of that
 * grid, and Finish once. Reduced, the sums of one row of boxes build up until another box row or
 * pass arrives; Flush then writes their mean, merged with earlier passes' means. Rows and flushes
 * spend work units, and a spent budget makes Finish fail.
 */
#include "objects/pictures/PictureDecoding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <wx/image.h>

bool IsFitGiven(const wxSize& fitWithin)
{
    return fitWithin.x > 0 && fitWithin.y > 0;
}

// Each block costs 64 units, plus one per coefficient in the refined band [first, min(last, 63)]
// when the scan refines. For example, 100 blocks refining 1 to 5 give 100 * (64 + 5) = 6900.
std::uint64_t JpegScanWork(std::uint64_t blocks, bool refines, int first, int last)
{
    const int band = refines && first <= last && first < 64 ? std::min(last, 63) - first + 1 : 0;
    return blocks * std::uint64_t(64 + band);
}

// A failure found with the budget spent is reported as over budget, since the spending ended the
// decode; a successful decode is kept as it is.
DecodeOutcome EndedWithin(const DecodeBudget& budget, DecodeOutcome outcome)
{
    return outcome != DecodeOutcome::Decoded && budget.IsSpent() ? DecodeOutcome::OverBudget : outcome;
}

// Only a file smaller than one byte per 8 blocks, rounded up, counts, and then only when its work
// exceeds the sparse budget; a file size of 0 never counts.
bool IsTooLittleArithmeticData(std::uint64_t fileBytes, std::uint64_t blocks, std::uint64_t pixels,
                               std::uint64_t scanWork)
{
    if (fileBytes == 0 || fileBytes >= (blocks + 7) / 8)
        return false;
    return scanWork + pixels * ArithmeticPixelWork > SparseArithmeticWorkBudget;
}

// Division rounded up, so a partial box at the edge still yields a pixel: 1001 pixels with factor
// 4 give 251.
std::uint64_t BoxedSide(std::uint64_t side, int factor)
{
    return (side + static_cast<std::uint64_t>(factor) - 1) / static_cast<std::uint64_t>(factor);
}

// Without a fit only the work is bounded. With fit 800x600 the bytes are DecoderBufferBytes + 1600
// * 1200 * 4 + 1600 * 16, for a reduced picture of at most 1600x1200.
DecodeBudget PlacedDecodeBudget(const wxSize& fitWithin)
{
    if (!IsFitGiven(fitWithin))
        return DecodeBudget(DecodeWorkUnits, std::numeric_limits<std::uint64_t>::max());
    // A reduced side is under twice its fit: 4 bytes a pixel, and a row of sums of 4 channels.
    const std::uint64_t wide = 2 * std::uint64_t(fitWithin.x), high = 2 * std::uint64_t(fitWithin.y);
    return DecodeBudget(DecodeWorkUnits, DecoderBufferBytes + wide * high * 4 + wide * 16);
}

namespace
{
// A fit larger than the side gives 0, clamped up to 1: no reduction on that side.
int SideFactor(std::uint64_t side, int fit)
{
    return int(std::clamp<std::uint64_t>(side / std::uint64_t(fit), 1, MaxBoxFactor));
}
} // namespace

BoxFactors BoxFactorsFor(std::uint64_t width, std::uint64_t height, const wxSize& fitWithin)
{
    if (!IsFitGiven(fitWithin) || width == 0 || height == 0)
        return BoxFactors();
    return BoxFactors{SideFactor(width, fitWithin.x), SideFactor(height, fitWithin.y)};
}

std::uint64_t JpegScaledSide(std::uint64_t side, int eighths)
{
    return (side * static_cast<std::uint64_t>(eighths) + 7) / 8;
}

// The smallest eighths from 1 to 7 whose scaled sides cover the fit in both directions; 4000x3000
// toward 800x600 gives 2 (1000x750), since 1 gives only 500x375.
int JpegScaleEighths(std::uint64_t width, std::uint64_t height, const wxSize& fitWithin)
{
    if (!IsFitGiven(fitWithin))
        return 8;
    for (int eighths = 1; eighths < 8; ++eighths)
        if (JpegScaledSide(width, eighths) >= static_cast<std::uint64_t>(fitWithin.x) &&
            JpegScaledSide(height, eighths) >= static_cast<std::uint64_t>(fitWithin.y))
            return eighths;
    return 8;
}

namespace
{
// Adds the pixels of a pass's row, of the channels, from pass pixel `first` to before `end`, into the
// sums of the boxes they fall in, run by run from the first run that ends past `first`.
template <int Channels>
void AddRow(const unsigned char* pixels, int first, int end, const BoxReducer::Run* run, std::uint32_t* sums)
{
    const unsigned char* p = pixels + size_t(first) * Channels;
    // run must be the first run whose end is past first; each outer step finishes one run, or
    // stops at end partway through it.
    for (std::uint32_t k = std::uint32_t(first); k < std::uint32_t(end); ++run) {
        const std::uint32_t kEnd = std::min(std::uint32_t(end), run->end);
        // Sums in registers: summed in an array, the compiler stores them a channel at a time and loads
        // them back as one vector, which stalls on every box.
        std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
        for (; k < kEnd; ++k, p += Channels) {
            red += p[0];
            green += p[1];
            blue += p[2];
            if (Channels == 4)
                alpha += p[3];
        }
        std::uint32_t* into = sums + size_t(run->box) * Channels;
        into[0] += red;
        into[1] += green;
        into[2] += blue;
        if (Channels == 4)
            into[3] += alpha;
    }
}
} // namespace

// before(at) counts the grid points below at. With first 1, step 2 and range [4, 8): before(8) = 4
// and before(4) = 2, so two points, 5 and 7.
std::uint32_t BoxReducer::InBox(int start, int end, int first, int step)
{
    // The grid's points first + k * step in [start, end)
    const auto before = [first, step](int at) { return at <= first ? 0 : (at - first + step - 1) / step; };
    return std::uint32_t(before(end) - before(start));
}

std::uint32_t BoxReducer::RowsInBox(const Grid& grid, int boxRow) const
{
    return InBox(boxRow * m_factors.y, std::min(m_height, (boxRow + 1) * m_factors.y), grid.firstY,
                 grid.stepY);
}

// Factors below 1 are taken as 1. The budget holds the output pixels and, when reduced, a row of
// sums per column with its counts and runs; a refusal leaves m_ok false and nothing allocated.
BoxReducer::BoxReducer(int width, int height, BoxFactors factors, int channels, DecodeBudget& budget)
    : m_width(width), m_height(height), m_channels(channels),
      m_outWidth(int(BoxedSide(std::uint64_t(width), std::max(1, factors.x)))),
      m_outHeight(int(BoxedSide(std::uint64_t(height), std::max(1, factors.y)))),
      m_factors{std::max(1, factors.x), std::max(1, factors.y)}, m_budget(budget)
{
    const size_t pixels = size_t(m_outWidth) * size_t(m_outHeight);
    const bool reduced = m_factors.x > 1 || m_factors.y > 1;
    const std::uint64_t bytes = std::uint64_t(pixels) * (channels == 4 ? 4 : 3) +
                                (reduced ? std::uint64_t(m_outWidth) * (4 * channels + 4 + sizeof(Run)) : 0);
    if (!budget.Hold(bytes)) {
        m_ok = false;
        return;
    }
    m_held = bytes;
    // The image takes these blocks as its own, so they come from the C allocator; pixels that never come
    // are black.
    m_rgb = static_cast<unsigned char*>(std::calloc(pixels, 3));
    if (channels == 4)
        m_alpha = static_cast<unsigned char*>(std::calloc(pixels, 1));
    m_ok = m_rgb && (channels != 4 || m_alpha);
    if (m_ok && reduced) {
        try {
            m_sums.assign(size_t(m_outWidth) * size_t(channels), 0);
            m_columns.push_back(Columns(m_grid));
            MakeRuns();
        } catch (const std::bad_alloc&) {
            m_ok = false;
        }
    }
}

BoxReducer::~BoxReducer()
{
    std::free(m_rgb);
    std::free(m_alpha);
    m_budget.Release(m_held);
}

// For each output column, how many of the grid's pixels in a row fall in that box's columns; the
// last box is clipped at the width.
std::vector<std::uint32_t> BoxReducer::Columns(const Grid& grid) const
{
    std::vector<std::uint32_t> columns(static_cast<size_t>(m_outWidth));
    for (int box = 0; box < m_outWidth; ++box)
        columns[size_t(box)] =
            InBox(box * m_factors.x, std::min(m_width, (box + 1) * m_factors.x), grid.firstX, grid.stepX);
    return columns;
}

// A run per box that receives any grid pixel, its end the running count of pass pixels up to and
// including that box, so pass pixel k belongs to the first run with end past k. With factor 4,
// step 8 and width 16 the counts 1, 0, 1, 0 give runs {0, 1} and {2, 2}.
void BoxReducer::MakeRuns()
{
    const std::vector<std::uint32_t>& columns = m_columns.back();
    m_runs.clear();
    std::uint32_t end = 0;
    for (int box = 0; box < m_outWidth; ++box)
        if (columns[size_t(box)] > 0) {
            end += columns[size_t(box)];
            m_runs.push_back(Run{std::uint32_t(box), end});
        }
}

// Writes out the sums of the previous grid first, since they must be averaged with that grid's
// counts.
void BoxReducer::Pass(int firstX, int stepX, int firstY, int stepY)
{
    if (!m_ok)
        return;
    Flush();
    const Grid grid{firstX, stepX, firstY, stepY};
    if (!m_columns.empty()) {
        try {
            // A pass that delivered no rows added nothing to the image, so its counts are replaced
            // rather than kept as an earlier pass to merge with.
            if (!m_rowsInPass)
                m_columns.back() = Columns(grid);
            else if (const std::uint64_t bytes = std::uint64_t(m_outWidth) * (m_done.empty() ? 8 : 4);
                     m_budget.Hold(bytes)) {
                // The grid just ended and its column counts stay, paired by index, so Flush can
                // weigh what each earlier pass put in every box.
                m_held += bytes;
                m_done.push_back(m_grid);
                m_before.resize(size_t(m_outWidth));
                m_columns.push_back(Columns(grid));
            } else
                m_ok = false;
            if (m_ok)
                MakeRuns();
        } catch (const std::bad_alloc&) {
            m_ok = false;
        }
    }
    m_grid = grid;
    m_rowsInPass = false;
}

void BoxReducer::Row(int y, const unsigned char* pixels)
{
    // The whole row of the current grid: every grid pixel within the width.
    Row(y, pixels, 0, InBox(0, m_width, m_grid.firstX, m_grid.stepX));
}

// first and end index pixels of the pass's row, not image columns; rows outside the image or empty
// ranges are ignored without spending.
void BoxReducer::Row(int y, const unsigned char* pixels, int first, int end)
{
    if (!m_ok || y < 0 || y >= m_height || first >= end)
        return;
    const bool reduced = m_factors.x > 1 || m_factors.y > 1;
    const auto endsPast = [](std::uint32_t k, const Run& run) { return k < run.end; };
    const Run* const runs = m_runs.data();
    const Run* run =
        reduced ? std::upper_bound(runs, runs + m_runs.size(), std::uint32_t(first), endsPast) : nullptr;
    // The number of boxes this range touches, from the first run found to the run holding end - 1,
    // priced per box on top of the pixels.
    const std::uint64_t boxes =
        reduced ? std::uint64_t(
                      std::upper_bound(run, runs + m_runs.size(), std::uint32_t(end - 1), endsPast) - run + 1)
                : 0;
    // A row of RGB pixels side by side is copied whole
    const bool whole = !reduced && m_grid.stepX == 1 && m_channels == 3;
    const std::uint64_t pixelUnits = reduced ? PixelUnits : whole ? WholeRowPixelUnits : CopiedPixelUnits;
    // A spent budget drops the row; Finish then fails.
    if (!m_budget.Spend(std::uint64_t(end - first) * pixelUnits + boxes * BoxUnits))
        return;
    m_rowsInPass = true;
    if (whole) {
        std::memcpy(m_rgb + (size_t(y) * size_t(m_width) + size_t(m_grid.firstX + first)) * 3,
                    pixels + size_t(first) * 3, size_t(end - first) * 3);
        return;
    }
    if (!reduced) {
        const size_t row = size_t(y) * size_t(m_width);
        for (int k = first; k < end; ++k) {
            const size_t at = row + size_t(m_grid.firstX + k * m_grid.stepX);
            const unsigned char* p = pixels + size_t(k) * size_t(m_channels);
            std::memcpy(m_rgb + at * 3, p, 3);
            if (m_alpha)
                m_alpha[at] = p[3];
        }
        return;
    }
    // Rows of one box row may arrive in several calls; only a row of another box row writes out
    // the sums so far.
    const int boxRow = y / m_factors.y;
    if (m_boxRow >= 0 && boxRow != m_boxRow)
        Flush();
    m_boxRow = boxRow;
    if (m_channels == 4)
        AddRow<4>(pixels, first, end, run, m_sums.data());
    else
        AddRow<3>(pixels, first, end, run, m_sums.data());
}

void BoxReducer::Flush()
{
    if (m_boxRow < 0)
        return;
    const int boxRow = m_boxRow;
    m_boxRow = -1;
    const size_t passes = m_done.size();
    // Failing this spend leaves the pending sums unwritten; Finish then fails on the spent budget.
    if (!m_budget.Spend(std::uint64_t(m_runs.size()) * std::uint64_t(m_channels) * MergeUnits +
                        std::uint64_t(m_outWidth) * passes))
        return;
    const std::uint32_t rows = RowsInBox(m_grid, boxRow);
    if (rows == 0)
        return;
    // The image holds the mean of the passes before: weighed by their pixels in each box, it merges with
    // this pass's sums.
    if (passes > 0) {
        // For each box, the pixels earlier passes averaged into it: their column counts times
        // their rows in this box row.
        std::fill(m_before.begin(), m_before.end(), 0);
        for (size_t q = 0; q < passes; ++q) {
            const std::uint32_t rowsBefore = RowsInBox(m_done[q], boxRow);
            const std::uint32_t* columns = m_columns[q].data();
            for (size_t box = 0; box < m_before.size(); ++box)
                m_before[box] += columns[box] * rowsBefore;
        }
    }
    const std::uint32_t* columns = m_columns.back().data();
    const size_t row = size_t(boxRow) * size_t(m_outWidth);
    for (const Run& run : m_runs) {
        const size_t box = run.box;
        std::uint32_t* sum = &m_sums[box * size_t(m_channels)];
        const double before = passes > 0 ? double(m_before[box]) : 0.0;
        // The held mean stands for before pixels, so the new value is (held * before + sum) /
        // (before + this pass's pixels), rounded. A held 100 from 3 pixels and a sum of 400 from 2
        // give 700 / 5 = 140.
        const double scale = 1.0 / (before + double(std::uint64_t(columns[box]) * rows));
        const auto merged = [before, scale](unsigned char held, std::uint32_t added) {
            return static_cast<unsigned char>((double(held) * before + double(added)) * scale + 0.5);
        };
        unsigned char* rgb = m_rgb + (row + box) * 3;
        rgb[0] = merged(rgb[0], sum[0]);
        rgb[1] = merged(rgb[1], sum[1]);
        rgb[2] = merged(rgb[2], sum[2]);
        if (m_alpha)
            m_alpha[row + box] = merged(m_alpha[row + box], sum[3]);
        std::fill(sum, sum + m_channels, 0);
    }
}

// Succeeds only with every allocation made and the budget never spent.
bool BoxReducer::Finish(wxImage* image)
{
    Flush();
    if (!m_ok || m_budget.IsSpent())
        return false;
    // The image takes the buffers given as its own, so the pointers are cleared and the destructor
    // frees nothing it no longer owns.
    image->Create(m_outWidth, m_outHeight, m_rgb);
    m_rgb = nullptr;
    if (m_alpha) {
        image->SetAlpha(m_alpha);
        m_alpha = nullptr;
    }
    return true;
}
