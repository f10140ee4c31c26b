/*
 * Turns a list of code values into the data bit stream of a QR Code symbol. QrDefineModes gives
 * each value a mode letter and folds short runs. QrOptimiseModes then merges short blocks for one
 * version class, and QrEstimateLength or QrStreamLength measure the result. QrBuildBitStream
 * writes it into codewords. One set of templated writers serves both a BitCounter and a BitWriter,
 * so a measured length and the written stream come from the same code. Every step keeps one letter
 * in segments.modes per value, and each run of equal letters becomes one segment.
 */
#include "symbols2d/QrCodeModes.h"

#include <cstring>

namespace
{

// The alphanumeric characters in value order: a character's index here is the value it is written
// as, so 'A' is 10 and ':' is 44.
const char AlphanumericSet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
// Written in place of FNC1 ("(" in GS1 data) when FNC1 falls inside a byte run.
constexpr int GroupSeparator = 29;

int AlphanumericValue(int value)
{
    // 0 is refused because strchr also matches the terminating zero and would give 45. Values
    // above 127 are refused because strchr takes its argument as a char, where they would be
    // narrowed.
    if (value <= 0 || value > 127)
        return -1;
    const char* found = std::strchr(AlphanumericSet, value);
    // The offset of the match is the value: '$' gives 37, while a lower-case letter or '(' gives
    // -1.
    return found != nullptr ? static_cast<int>(found - AlphanumericSet) : -1;
}

bool IsDigit(int value)
{
    return value >= '0' && value <= '9';
}

// Replaces every run of `from` shorter than `shortest` by `to`.
void FoldShortRuns(std::string& modes, char from, char to, int shortest)
{
    // The length is taken once, because replace writes `run` letters over `run` letters and so
    // never changes the size.
    const int length = static_cast<int>(modes.size());
    for (int i = 0; i < length;) {
        const int run = QrModeRunLength(modes, i);
        // Only runs of `from` change, and each run is measured on the text as already replaced:
        // "BNNNNNB" with ('N', 'A', 6) becomes "BAAAAAB" since 5 < 6.
        if (modes[i] == from && run < shortest)
            modes.replace(i, run, run, to);
        i += run;
    }
}

// A block of the merge: a maximal run of equal letters.
struct ModeBlock {
    char mode;
    int length;
};

// Whether a block next to a byte block is short enough to join it.
bool JoinsByteBlock(const ModeBlock& block, int version)
{
    // Thresholds grow with the version class through QrTribus. In version 1 a Kanji block of up to
    // 3, an alphanumeric block of up to 6 or a numeric block of up to 2 joins a byte neighbour; in
    // version 30 the limits are 5, 8 and 4.
    return (block.mode == 'K' && block.length < QrTribus(version, 4, 5, 6)) ||
           (block.mode == 'A' && block.length < QrTribus(version, 7, 8, 9)) ||
           (block.mode == 'N' && block.length < QrTribus(version, 3, 4, 5));
}

bool JoinsAlphanumericBlock(const ModeBlock& block, int version)
{
    // Only numeric blocks join an alphanumeric neighbour: up to 5 digits in versions 1 to 9, 7 in
    // 10 to 26 and 9 in 27 to 40.
    return block.mode == 'N' && block.length < QrTribus(version, 6, 8, 10);
}

// Collects bits most significant first into codewords.
class BitWriter
{
  public:
    // One zeroed byte per started 8 bits, so Put only has to set the one bits; 100 bits give 13
    // bytes.
    explicit BitWriter(int capacityBits) : m_bytes((capacityBits + 7) / 8, 0), m_capacity(capacityBits) {}

    void Put(int value, int bits)
    {
        // Bits go out from bit bits-1 down to bit 0, and once m_length reaches the capacity the
        // rest are dropped. Bit m_length lands in byte m_length / 8 at mask 0x80 >> (m_length %
        // 8), so bit 10 sets 0x20 of byte 1.
        for (int k = bits - 1; k >= 0 && m_length < m_capacity; --k, ++m_length)
            if ((value >> k) & 1)
                m_bytes[m_length >> 3] |= static_cast<unsigned char>(0x80 >> (m_length & 7));
    }
    int Length() const { return m_length; }
    std::vector<unsigned char>& Bytes() { return m_bytes; }

  private:
    std::vector<unsigned char> m_bytes;
    int m_length = 0;
    int m_capacity;
};

// Counts bits instead of writing them, so that lengths and streams can never disagree.
class BitCounter
{
  public:
    // Takes the same calls as BitWriter::Put but only adds the width, with no capacity limit.
    void Put(int, int bits) { m_length += bits; }
    int Length() const { return m_length; }

  private:
    int m_length = 0;
};

// The values an alphanumeric run writes: in GS1 mode "%" doubles and "(" (FNC1) becomes "%".
template <typename Visit>
void ForEachAlphanumericValue(const QrSegments& segments, int from, int to, Visit visit)
{
    for (int i = from; i < to; ++i) {
        const int value = segments.values[i];
        // Each '%' of GS1 data is written as two '%' values and each FNC1 as one '%', so a run of
        // n values can write more than n. WriteAlphanumeric and QrEstimateLength follow this same
        // rule.
        if (segments.gs1 && value == '%') {
            visit(AlphanumericValue('%'));
            visit(AlphanumericValue('%'));
        } else if (segments.gs1 && value == '(') {
            visit(AlphanumericValue('%'));
        } else {
            visit(AlphanumericValue(value));
        }
    }
}

template <typename Sink>
void WriteNumeric(const QrSegments& segments, int from, int to, int version, Sink& out)
{
    // Mode indicator 0001, then the digit count in 10, 12 or 14 bits by version class.
    out.Put(0x1, 4);
    out.Put(to - from, QrTribus(version, 10, 12, 14));
    for (int i = from; i < to; i += 3) {
        // A group of three digits takes 10 bits, a last group of two takes 7 and of one takes 4
        // (digits x 3 + 1): "12345" writes 123 in 10 bits and 45 in 7.
        const int digits = to - i < 3 ? to - i : 3;
        int number = 0;
        for (int k = 0; k < digits; ++k)
            number = number * 10 + (segments.values[i + k] - '0');
        out.Put(number, digits * 3 + 1);
    }
}

template <typename Sink>
void WriteAlphanumeric(const QrSegments& segments, int from, int to, int version, Sink& out)
{
    int count = 0;
    // A first pass counts the written values, which GS1 '%' doubling can make larger than to -
    // from.
    ForEachAlphanumericValue(segments, from, to, [&](int) { ++count; });
    out.Put(0x2, 4);
    out.Put(count, QrTribus(version, 9, 11, 13));
    int pending = -1;
    // Values pair up as 45 x first + second in 11 bits, so "AC" gives 45 x 10 + 12 = 462. An odd
    // last value goes out alone in 6 bits.
    ForEachAlphanumericValue(segments, from, to, [&](int value) {
        if (pending < 0) {
            pending = value;
        } else {
            out.Put(45 * pending + value, 11);
            pending = -1;
        }
    });
    if (pending >= 0)
        out.Put(pending, 6);
}

template <typename Sink> void WriteByte(const QrSegments& segments, int from, int to, int version, Sink& out)
{
    int count = 0;
    for (int i = from; i < to; ++i)
        count += segments.values[i] > 255 ? 2 : 1;
    out.Put(0x4, 4);
    // The count field is 8 bits for versions 1 to 9 and 16 bits from version 10.
    out.Put(count, QrTribus(version, 8, 16, 16));
    for (int i = from; i < to; ++i) {
        const int value = segments.values[i];
        if (value > 255)
            out.Put(value, 16); // a Kanji character merged into the run: its two Shift JIS bytes
        else
            out.Put(segments.gs1 && value == '(' ? GroupSeparator : value, 8);
    }
}

template <typename Sink> void WriteKanji(const QrSegments& segments, int from, int to, int version, Sink& out)
{
    out.Put(0x8, 4);
    out.Put(to - from, QrTribus(version, 8, 10, 12));
    for (int i = from; i < to; ++i) {
        const int code = segments.values[i];
        // Shift JIS codes up to 0x9FFC subtract 0x8140 and higher ones subtract 0xC140. The
        // offset's high byte times 0xC0 plus its low byte goes out in 13 bits, so 0x935F gives
        // offset 0x121F and 18 x 192 + 31 = 3487.
        const int offset = code <= 0x9FFC ? code - 0x8140 : code - 0xC140;
        out.Put((offset >> 8) * 0xC0 + (offset & 0xFF), 13);
    }
}

template <typename Sink> void WriteSegments(const QrSegments& segments, int version, Sink& out)
{
    // GS1 data starts with the FNC1-in-first-position indicator 0101, before any segment.
    if (segments.gs1)
        out.Put(0x5, 4);
    const int length = static_cast<int>(segments.modes.size());
    for (int i = 0; i < length;) {
        // Each maximal run of one letter is one segment, so adjacent blocks that QrOptimiseModes
        // merged to the same letter write a single header.
        const int end = i + QrModeRunLength(segments.modes, i);
        switch (segments.modes[i]) {
        case 'N':
            WriteNumeric(segments, i, end, version, out);
            break;
        case 'A':
            WriteAlphanumeric(segments, i, end, version, out);
            break;
        case 'K':
            WriteKanji(segments, i, end, version, out);
            break;
        // 'B' and any other letter write a byte segment.
        default:
            WriteByte(segments, i, end, version, out);
            break;
        }
        i = end;
    }
}

} // namespace

int QrTribus(int version, int a, int b, int c)
{
    // Version 9 gives a, versions 10 and 26 give b, and version 27 gives c; versions below 1 fall
    // to a.
    return version < 10 ? a : version < 27 ? b : c;
}

void QrDefineModes(QrSegments& segments)
{
    std::string& modes = segments.modes;
    // Every value starts as byte and the checks below raise it, Kanji first, since values above
    // 255 are Shift JIS codes.
    modes.assign(segments.values.size(), 'B');
    for (size_t i = 0; i < segments.values.size(); ++i) {
        const int value = segments.values[i];
        if (value > 255)
            modes[i] = 'K';
        else if (IsDigit(value))
            modes[i] = 'N';
        else if (AlphanumericValue(value) >= 0 || (segments.gs1 && value == '('))
            modes[i] = 'A';
    }
    // Numeric runs fold first, so the alphanumeric pass measures runs that already include them.
    // "AB12" becomes "AAAA", and then, as a run of 4 < 6, "BBBB".
    FoldShortRuns(modes, 'N', 'A', 6);
    FoldShortRuns(modes, 'A', 'B', 6);
}

int QrModeRunLength(const std::string& modes, int position)
{
    const int length = static_cast<int>(modes.size());
    int end = position;
    // A position at or past the end gives 0.
    while (end < length && modes[end] == modes[position])
        ++end;
    return end - position;
}

int QrEstimateLength(const QrSegments& segments)
{
    // 4 bits for the GS1 indicator.
    int bits = segments.gs1 ? 4 : 0;
    char current = 0;
    int inRun = 0; // characters so far in the current run, for the alternating widths
    for (size_t i = 0; i < segments.modes.size(); ++i) {
        const char mode = segments.modes[i];
        if (mode != current) {
            // Each new segment costs the widest header of its mode, 4 indicator bits plus the
            // count field of versions 27 to 40: 17 for alphanumeric, 20 for byte, 16 for Kanji and
            // 18 for numeric.
            bits += mode == 'A' ? 17 : mode == 'B' ? 20 : mode == 'K' ? 16 : 18;
            current = mode;
            inRun = 0;
        }
        switch (mode) {
        case 'A': {
            const int characters = segments.gs1 && segments.values[i] == '%' ? 2 : 1;
            for (int k = 0; k < characters; ++k, ++inRun)
                bits += inRun % 2 == 0 ? 6 : 5;
            break;
        }
        case 'N':
            // Widths 4, 3, 3 give 10 bits per three digits, 7 for two and 4 for one, as
            // WriteNumeric writes them.
            bits += inRun % 3 == 0 ? 4 : 3;
            ++inRun;
            break;
        case 'K':
            bits += 13;
            break;
        default:
            bits += 8;
            break;
        }
    }
    return bits;
}

void QrOptimiseModes(QrSegments& segments, int version)
{
    // The letters become blocks of maximal runs, so merging decides per block and never splits
    // one.
    std::vector<ModeBlock> blocks;
    const int length = static_cast<int>(segments.modes.size());
    for (int i = 0; i < length;) {
        const int run = QrModeRunLength(segments.modes, i);
        blocks.push_back({segments.modes[i], run});
        i += run;
    }

    const int count = static_cast<int>(blocks.size());
    // The forward pass lets a byte or alphanumeric block absorb a short block after it, and the
    // absorbed block, now carrying the new letter, can absorb the next in turn. In version 1,
    // blocks B3 N2 A4 become all B: N2 joins since 2 < 3, then A4 since 4 < 7.
    for (int i = 0; i + 1 < count; ++i) {
        ModeBlock& next = blocks[i + 1];
        if (blocks[i].mode == 'B' && JoinsByteBlock(next, version))
            next.mode = 'B';
        else if (blocks[i].mode == 'A' && JoinsAlphanumericBlock(next, version))
            next.mode = 'A';
    }
    // The backward pass does the same towards the front, so short blocks before a byte or
    // alphanumeric block join it too.
    for (int i = count - 1; i > 0; --i) {
        ModeBlock& previous = blocks[i - 1];
        if (blocks[i].mode == 'B' && JoinsByteBlock(previous, version))
            previous.mode = 'B';
        else if (blocks[i].mode == 'A' && JoinsAlphanumericBlock(previous, version))
            previous.mode = 'A';
    }

    // Blocks are written back in order with their original lengths, so the letter count stays
    // equal to the value count.
    int position = 0;
    for (const ModeBlock& block : blocks) {
        segments.modes.replace(position, block.length, block.length, block.mode);
        position += block.length;
    }
}

int QrStreamLength(const QrSegments& segments, int version)
{
    BitCounter counter;
    // The counter runs the same writers as QrBuildBitStream, without the terminator or padding.
    WriteSegments(segments, version, counter);
    return counter.Length();
}

int QrBinaryLength(QrSegments& segments, int version)
{
    // This changes segments.modes before measuring, so the caller's segments keep the merged
    // letters afterwards.
    QrOptimiseModes(segments, version);
    return QrStreamLength(segments, version);
}

std::vector<unsigned char> QrBuildBitStream(const QrSegments& segments, int version, int dataCodewords)
{
    // The writer holds dataCodewords bytes and drops any bit beyond 8 x dataCodewords.
    const int capacity = dataCodewords * 8;
    BitWriter out(capacity);
    WriteSegments(segments, version, out);
    out.Put(0, 4); // terminator, cut where the capacity ends
    // These zeros only move the length up to a byte boundary, since the buffer is already zero:
    // 155 bits need (8 - 3) % 8 = 5 more, while 160 bits need none.
    out.Put(0, (8 - out.Length() % 8) % 8);
    std::vector<unsigned char>& codewords = out.Bytes();
    // Codewords after the written ones alternate 236, 17, starting with 236; a full stream gets
    // none.
    for (int i = out.Length() / 8, k = 0; i < dataCodewords; ++i, ++k)
        codewords[i] = k % 2 == 0 ? 236 : 17;
    return codewords;
}
