#include "objects/pictures/JpegCoefficients.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "objects/pictures/DecodeBudget.h"

namespace
{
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

// The AC coefficients of the block that are not zero, a bit each by their position in the block. Most
// blocks of most scans have none; those of a photo have some, in no order a processor could guess, so
// they are mapped four at a time without a branch.
std::uint64_t AcMap(const JCOEF* block)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "four coefficients are read as one word");
    std::uint64_t words[DCTSIZE2 * sizeof(JCOEF) / sizeof(std::uint64_t)];
    std::memcpy(words, block, sizeof words);
    std::uint64_t any = words[0] & ~std::uint64_t{0xFFFF}; // all but the DC coefficient
    for (size_t k = 1; k < std::size(words); ++k)
        any |= words[k];
    if (any == 0)
        return 0;
    constexpr std::uint64_t Top = 0x8000800080008000; // the top bit of each of four coefficients
    std::uint64_t map = 0;
    for (size_t k = 0; k < std::size(words); ++k) {
        // The top bit set of each coefficient that is not zero; the four brought together by a product
        // whose partial products fall on bits of their own.
        const std::uint64_t set = (((words[k] & ~Top) + ~Top) | words[k]) & Top;
        map |= ((set >> 15) * 0x0000200040008001 >> 45 & 0xF) << (4 * k);
    }
    return map & ~std::uint64_t{1};
}

// Whether the blocks hold zeros alone: most rows of a flat picture's scans; a photo's first block says no.
bool IsClear(const JBLOCKROW blocks, JDIMENSION count)
{
    for (JDIMENSION b = 0; b < count; ++b) {
        std::uint64_t words[DCTSIZE2 * sizeof(JCOEF) / sizeof(std::uint64_t)];
        std::memcpy(words, blocks[b], sizeof words);
        std::uint64_t any = 0;
        for (const std::uint64_t word : words)
            any |= word;
        if (any != 0)
            return false;
    }
    return true;
}

int Lowest(std::uint64_t bits)
{
    return __builtin_ctzll(bits);
}
} // namespace

int JpegKeptCoefficients(int dctScaledSize)
{
    const size_t lines = ReadLines(dctScaledSize).size();
    return static_cast<int>(lines * lines);
}

int JpegKeptBlockBytes(int dctScaledSize)
{
    return 2 + 1 + 8 + 2 * (JpegKeptCoefficients(dctScaledSize) - 1);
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
    std::uint64_t keptAc = 0; // the AC coefficients kept, a bit each by their position in the block
    bool preZero = false;
    JDIMENSION blocksPerRow = 0, rows = 0, maxAccess = 0;
    ZeroedArray<JCOEF> dc;                      // a block's DC coefficient, row after row
    std::vector<std::vector<unsigned char>> ac; // a row's packed AC coefficients; none: all zero
    std::vector<JCOEF> window;                  // whole blocks of the rows handed out, DCTSIZE2 each
    std::vector<JBLOCKROW> windowRows;
    // The rows of the window known to hold zeros alone, which a row of AC coefficients all zero needs
    // not clear again: most rows of most scans
    std::vector<bool> windowClear;
    JDIMENSION windowStart = 0, windowCount = 0;
    JDIMENSION written = 0; // the rows before it have been written
    bool dirty = false;
    // What the rows handed out carry and take back: the DC coefficients, the AC ones
    bool bandDc = true, bandAc = true;

    JCOEF* Dc(JDIMENSION row) { return dc.data() + size_t(row) * blocksPerRow; }

    // The row's AC coefficients into the window's row r, all others zero; those not kept that are not zero
    // as 1.
    void Unpack(const std::vector<unsigned char>& packed, JDIMENSION r)
    {
        const JBLOCKROW blocks = windowRows[r];
        if (!windowClear[r])
            std::memset(blocks[0], 0, sizeof(JBLOCK) * blocksPerRow);
        windowClear[r] = packed.empty();
        if (packed.empty())
            return;
        const unsigned char* p = packed.data();
        for (JDIMENSION b = 0; b < blocksPerRow; ++b) {
            JCOEF* block = blocks[b];
            const unsigned flags = *p++;
            std::uint64_t map = 0;
            for (int k = 0; k < 8; ++k)
                if (flags >> k & 1)
                    map |= std::uint64_t{*p++} << (8 * k);
            for (std::uint64_t kept = map & keptAc; kept != 0; kept &= kept - 1) {
                std::memcpy(&block[Lowest(kept)], p, sizeof(JCOEF));
                p += sizeof(JCOEF);
            }
            for (std::uint64_t others = map & ~keptAc; others != 0; others &= others - 1)
                block[Lowest(others)] = 1; // any value but zero
        }
    }

    // The blocks' AC coefficients packed into packing: the bytes they take, 0 when all are zero.
    size_t Pack(const JBLOCKROW blocks, std::vector<unsigned char>& packing) const
    {
        if (!bandDc && IsClear(blocks, blocksPerRow)) // its DC coefficients were cleared
            return 0;
        packing.resize(size_t(blocksPerRow) * size_t(JpegKeptBlockBytes(DCTSIZE)));
        unsigned char* p = packing.data();
        bool any = false;
        for (JDIMENSION b = 0; b < blocksPerRow; ++b) {
            const JCOEF* block = blocks[b];
            const std::uint64_t map = AcMap(block);
            unsigned char* flags = p++;
            *flags = 0;
            if (map == 0)
                continue;
            for (int k = 0; k < 8; ++k)
                if (const unsigned char byte = static_cast<unsigned char>(map >> (8 * k))) {
                    *flags = static_cast<unsigned char>(*flags | 1 << k);
                    *p++ = byte;
                }
            for (std::uint64_t kept = map & keptAc; kept != 0; kept &= kept - 1) {
                std::memcpy(p, &block[Lowest(kept)], sizeof(JCOEF));
                p += sizeof(JCOEF);
            }
            any = any || map != 0;
        }
        return any ? size_t(p - packing.data()) : 0;
    }
};

JpegCoefficients::JpegCoefficients(DecodeBudget& budget) : m_budget(budget) {}
JpegCoefficients::~JpegCoefficients() = default;

jvirt_barray_ptr JpegCoefficients::Request(int dctScaledSize, bool preZero, JDIMENSION blocksPerRow,
                                           JDIMENSION rows, JDIMENSION maxAccess)
{
    auto array = std::make_unique<Array>();
    const std::vector<int> lines = ReadLines(dctScaledSize);
    for (const int row : lines)
        for (const int column : lines)
            array->keptAc |= std::uint64_t{1} << (row * DCTSIZE + column);
    array->keptAc &= ~std::uint64_t{1};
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
        size_t widest = 0;
        for (const auto& array : m_arrays) {
            const size_t blocks = size_t(array->blocksPerRow) * array->rows;
            const size_t windowBlocks = size_t(array->blocksPerRow) * array->maxAccess;
            if (!m_budget.Hold(blocks * sizeof(JCOEF) + windowBlocks * sizeof(JBLOCK) +
                               size_t(array->rows) * sizeof(array->ac[0])) ||
                !array->dc.Allocate(blocks))
                return false;
            array->ac.resize(array->rows);
            array->window.resize(windowBlocks * DCTSIZE2);
            array->windowRows.resize(array->maxAccess);
            array->windowClear.assign(array->maxAccess, false);
            for (JDIMENSION r = 0; r < array->maxAccess; ++r)
                array->windowRows[r] = reinterpret_cast<JBLOCKROW>(
                    array->window.data() + size_t(r) * array->blocksPerRow * DCTSIZE2);
            widest = std::max<size_t>(widest, array->blocksPerRow);
        }
        const size_t packing = widest * size_t(JpegKeptBlockBytes(DCTSIZE));
        if (!m_budget.Hold(packing))
            return false;
        m_packing.reserve(packing);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool JpegCoefficients::Flush(Array& array)
{
    if (!array.dirty)
        return true;
    array.dirty = false;
    for (JDIMENSION r = 0; r < array.windowCount; ++r) {
        const JBLOCKROW blocks = array.windowRows[r];
        if (array.bandDc) {
            JCOEF* dc = array.Dc(array.windowStart + r);
            for (JDIMENSION b = 0; b < array.blocksPerRow; ++b)
                dc[b] = blocks[b][0];
        }
        if (!array.bandAc) {
            if (!m_budget.Spend(RowWork(array, 0, true)))
                return false;
            continue;
        }
        std::vector<unsigned char>& row = array.ac[array.windowStart + r];
        const size_t bytes = array.Pack(blocks, m_packing);
        // Found clear at a glance where the scan sent AC coefficients alone
        if (!m_budget.Spend(RowWork(array, bytes, bytes == 0 && !array.bandDc)))
            return false;
        // Its DC coefficients were cleared where a scan of AC coefficients alone hands it out
        array.windowClear[r] = bytes == 0 && !array.bandDc;
        if (bytes == row.size() && (bytes == 0 || std::memcmp(row.data(), m_packing.data(), bytes) == 0))
            continue;
        if (bytes <= row.capacity()) { // within the memory the row holds already
            row.assign(m_packing.begin(), m_packing.begin() + long(bytes));
            continue;
        }
        try {
            std::vector<unsigned char> packed(m_packing.begin(), m_packing.begin() + long(bytes));
            if (!m_budget.Hold(packed.capacity()))
                return false;
            m_budget.Release(row.capacity());
            row.swap(packed);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return true;
}

bool JpegCoefficients::Load(Array& array, JDIMENSION start, JDIMENSION count)
{
    std::uint64_t work = 0;
    for (JDIMENSION r = 0; r < count; ++r)
        work += RowWork(array, array.bandAc ? array.ac[start + r].size() : 0, array.ac[start + r].empty());
    if (!m_budget.Spend(work))
        return false;
    array.windowStart = start;
    array.windowCount = count;
    for (JDIMENSION r = 0; r < array.windowCount; ++r) {
        const JBLOCKROW blocks = array.windowRows[r];
        if (array.bandAc)
            array.Unpack(array.ac[start + r], r);
        if (array.bandDc) {
            array.windowClear[r] = false;
            const JCOEF* dc = array.Dc(start + r);
            for (JDIMENSION b = 0; b < array.blocksPerRow; ++b)
                blocks[b][0] = dc[b];
        }
    }
    return true;
}

std::uint64_t JpegCoefficients::RowWork(const Array& array, size_t packedBytes, bool clear)
{
    const std::uint64_t ac = !array.bandAc ? 0 : clear ? ClearBlockUnits : AcBlockUnits;
    return std::uint64_t(array.blocksPerRow) * ((array.bandDc ? DcBlockUnits : 0) + ac) +
           std::uint64_t(packedBytes) * PackedByteUnits;
}

bool JpegCoefficients::SetBand(bool dc, bool ac)
{
    for (const auto& array : m_arrays) {
        if (!Flush(*array))
            return false;
        array->windowCount = 0;
        array->bandDc = dc;
        array->bandAc = ac;
    }
    return true;
}

bool JpegCoefficients::StartScan(int first, int last)
{
    return SetBand(first == 0, last > 0);
}

bool JpegCoefficients::StartOutput()
{
    if (!SetBand(true, true))
        return false;
    for (const auto& array : m_arrays)
        array->bandAc = array->keptAc != 0;
    return true;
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
        if (!Flush(*array) || !Load(*array, start, count))
            return nullptr;
    }
    if (writable) {
        array->dirty = true;
        array->written = std::max(array->written, start + count);
    }
    return array->windowRows.data() + (start - array->windowStart);
}
