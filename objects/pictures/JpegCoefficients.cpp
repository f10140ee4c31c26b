#include "objects/pictures/JpegCoefficients.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// The position in a block of each coefficient in zigzag order (ITU-T T.81, figure A.6)
constexpr int ZigzagPosition[DCTSIZE2] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                          12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                          35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                          58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The rows and columns of a block the inverse DCT of the size reads.
std::vector<int> ReadLines(int dctScaledSize)
{
    switch (dctScaledSize) {
    case 1:
        return {0};
    case 2:
        return {0, 1, 3, 5, 7};
    case 4:
        return {0, 1, 2, 3, 5, 6, 7};
    default: {
        std::vector<int> lines;
        for (int k = 0; k < std::min(dctScaledSize, DCTSIZE); ++k)
            lines.push_back(k);
        return lines;
    }
    }
}

// An array that reads as zero until written. The system hands a large one out as untouched pages, so the
// rows of a frame that no scan reaches take no memory and no time: a file of a few bytes may state a
// frame of a quarter of a billion pixels, and its first scan ends it.
template <typename T> class ZeroedArray
{
  public:
    // False when the memory cannot be had.
    bool Allocate(size_t count)
    {
        m_items.reset(static_cast<T*>(std::calloc(std::max<size_t>(count, 1), sizeof(T))));
        return m_items != nullptr;
    }
    T* data() { return m_items.get(); }

  private:
    struct Free {
        void operator()(T* items) const { std::free(items); }
    };
    std::unique_ptr<T, Free> m_items;
};
} // namespace

int JpegKeptCoefficients(int dctScaledSize)
{
    const size_t lines = ReadLines(dctScaledSize).size();
    return static_cast<int>(lines * lines);
}

int JpegKeptBlockBytes(int dctScaledSize)
{
    return 2 * JpegKeptCoefficients(dctScaledSize) + 8;
}

int JpegComponentDctSize(int eighths, int maxHorizontal, int maxVertical, int horizontal, int vertical)
{
    int size = eighths;
    while (size < DCTSIZE && (maxHorizontal * eighths) % (horizontal * size * 2) == 0 &&
           (maxVertical * eighths) % (vertical * size * 2) == 0)
        size *= 2;
    return size;
}

struct JpegCoefficients::Array {
    std::vector<int> kept; // the indexes of the coefficients kept, in a block's natural order
    bool preZero = false;
    JDIMENSION blocksPerRow = 0, rows = 0, maxAccess = 0;
    ZeroedArray<JCOEF> store;          // kept.size() coefficients a block, row after row
    ZeroedArray<std::uint64_t> others; // a block's other coefficients that are not zero, a bit each
    std::vector<JCOEF> window;         // whole blocks of the rows handed out, DCTSIZE2 coefficients each
    std::vector<JBLOCKROW> windowRows;
    JDIMENSION windowStart = 0, windowCount = 0;
    JDIMENSION written = 0; // the rows before it have been written
    bool dirty = false;
    // The coefficients handed in and taken back: those kept as (position, index in kept), and the others
    // by position and as a mask of their bits
    std::vector<std::pair<int, int>> bandKept;
    std::vector<int> bandOthers;
    std::uint64_t bandMask = 0;

    JCOEF* Stored(JDIMENSION row) { return store.data() + size_t(row) * blocksPerRow * kept.size(); }
    std::uint64_t* Others(JDIMENSION row) { return others.data() + size_t(row) * blocksPerRow; }

    // Hands in and takes back the positions given, a mask of 64 bits; the window is loaded again at the
    // next access.
    void SetBand(std::uint64_t positions)
    {
        Flush();
        windowCount = 0;
        bandKept.clear();
        bandOthers.clear();
        bandMask = 0;
        for (int position = 0; position < DCTSIZE2; ++position) {
            if (!(positions >> position & 1))
                continue;
            const auto at = std::find(kept.begin(), kept.end(), position);
            if (at != kept.end())
                bandKept.emplace_back(position, int(at - kept.begin()));
            else {
                bandOthers.push_back(position);
                bandMask |= std::uint64_t{1} << position;
            }
        }
    }

    void Flush()
    {
        if (!dirty)
            return;
        const size_t perBlock = kept.size();
        for (JDIMENSION r = 0; r < windowCount; ++r) {
            JCOEF* into = Stored(windowStart + r);
            std::uint64_t* nonZero = Others(windowStart + r);
            const JBLOCKROW blocks = windowRows[r];
            for (JDIMENSION b = 0; b < blocksPerRow; ++b, into += perBlock) {
                for (const auto& [position, index] : bandKept)
                    into[index] = blocks[b][position];
                std::uint64_t bits = nonZero[b] & ~bandMask;
                for (const int position : bandOthers)
                    bits |= std::uint64_t{blocks[b][position] != 0} << position;
                nonZero[b] = bits;
            }
        }
        dirty = false;
    }

    void Load(JDIMENSION start)
    {
        windowStart = start;
        windowCount = std::min(maxAccess, rows - start);
        const size_t perBlock = kept.size();
        for (JDIMENSION r = 0; r < windowCount; ++r) {
            const JCOEF* from = Stored(start + r);
            const std::uint64_t* nonZero = Others(start + r);
            const JBLOCKROW blocks = windowRows[r];
            for (JDIMENSION b = 0; b < blocksPerRow; ++b, from += perBlock) {
                for (const auto& [position, index] : bandKept)
                    blocks[b][position] = from[index];
                for (const int position : bandOthers)
                    blocks[b][position] = JCOEF(nonZero[b] >> position & 1); // any value but zero
            }
        }
    }
};

JpegCoefficients::JpegCoefficients() = default;
JpegCoefficients::~JpegCoefficients() = default;

jvirt_barray_ptr JpegCoefficients::Request(int dctScaledSize, bool preZero, JDIMENSION blocksPerRow,
                                           JDIMENSION rows, JDIMENSION maxAccess)
{
    auto array = std::make_unique<Array>();
    const std::vector<int> lines = ReadLines(dctScaledSize);
    for (const int row : lines)
        for (const int column : lines)
            array->kept.push_back(row * DCTSIZE + column);
    array->SetBand(~std::uint64_t{0});
    array->preZero = preZero;
    array->blocksPerRow = blocksPerRow;
    array->rows = rows;
    array->maxAccess = std::min(maxAccess, rows);
    m_arrays.push_back(std::move(array));
    return reinterpret_cast<jvirt_barray_ptr>(m_arrays.back().get());
}

bool JpegCoefficients::Realize()
{
    try {
        for (const auto& array : m_arrays) {
            const size_t blocks = size_t(array->blocksPerRow) * array->rows;
            if (!array->store.Allocate(blocks * array->kept.size()) || !array->others.Allocate(blocks))
                return false;
            array->window.resize(size_t(array->blocksPerRow) * array->maxAccess * DCTSIZE2);
            array->windowRows.resize(array->maxAccess);
            for (JDIMENSION r = 0; r < array->maxAccess; ++r)
                array->windowRows[r] = reinterpret_cast<JBLOCKROW>(
                    array->window.data() + size_t(r) * array->blocksPerRow * DCTSIZE2);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void JpegCoefficients::StartScan(int first, int last)
{
    std::uint64_t positions = 0;
    for (int k = std::max(first, 0); k <= std::min(last, DCTSIZE2 - 1); ++k)
        positions |= std::uint64_t{1} << ZigzagPosition[k];
    for (const auto& array : m_arrays)
        array->SetBand(positions);
}

void JpegCoefficients::StartOutput()
{
    for (const auto& array : m_arrays) {
        std::uint64_t positions = 0;
        for (const int position : array->kept)
            positions |= std::uint64_t{1} << position;
        array->SetBand(positions);
    }
}

JBLOCKARRAY JpegCoefficients::Access(jvirt_barray_ptr handle, JDIMENSION start, JDIMENSION count,
                                     bool writable)
{
    Array* array = reinterpret_cast<Array*>(handle);
    if (count > array->maxAccess || start > array->rows || count > array->rows - start ||
        array->windowRows.empty())
        return nullptr;
    if (!writable && !array->preZero && start + count > array->written)
        return nullptr;
    if (array->windowCount == 0 || start < array->windowStart ||
        start + count > array->windowStart + array->windowCount) {
        array->Flush();
        array->Load(start);
    }
    if (writable) {
        array->dirty = true;
        array->written = std::max(array->written, start + count);
    }
    return array->windowRows.data() + (start - array->windowStart);
}
