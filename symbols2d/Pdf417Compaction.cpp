/*
 * Turns a byte string into PDF417 data codewords. Pdf417SplitBlocks cuts the input into runs of
 * text, numeric and byte characters in the context's block list. Pdf417Smooth and Pdf417SmoothText
 * then give short runs to a neighbouring mode, and Pdf417Regroup merges neighbours that end up
 * with the same mode. The text, byte and numeric processors each append one block's codewords to a
 * shared vector, reading `length` bytes from `first`. Each block starts with a mode codeword or a
 * byte shift.
 */
#include <algorithm>
#include <array>
#include <string>

#include "symbols2d/Pdf417.h"

namespace
{

enum ByteClass { CLASS_TEXT, CLASS_NUMERIC, CLASS_BYTE };

// Digits are tested first, so they count as numeric even though they are also printable text.
ByteClass ClassOf(unsigned char b)
{
    if (b >= '0' && b <= '9')
        return CLASS_NUMERIC;
    if ((b >= 32 && b <= 126) || b == '\t' || b == '\n' || b == '\r')
        return CLASS_TEXT;
    return CLASS_BYTE;
}

int ModeOf(ByteClass byteClass)
{
    return byteClass == CLASS_TEXT ? PDF417_TEXT : byteClass == CLASS_NUMERIC ? PDF417_NUMERIC : PDF417_BYTE;
}

// Text compaction sub-modes, in the order a latch prefers them.
enum SubMode { ALPHA, LOWER, MIXED, PUNCTUATION, SUB_MODE_COUNT };

// Value of each character in each sub-mode, -1 where the sub-mode does not hold it. '\x01' marks the
// values that are shifts and latches rather than characters.
class SubModeTable
{
  public:
    // A character's value is its index in its sub-mode's string. The '\x01' placeholder is not
    // stored but still takes its index, which keeps space at 26 in the Mixed string.
    SubModeTable()
    {
        static const char* const Characters[SUB_MODE_COUNT] = {
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ ",
            "abcdefghijklmnopqrstuvwxyz ",
            "0123456789&\r\t,:#-.$/+%*=^\x01 ",
            ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'",
        };
        for (auto& values : m_values)
            values.fill(-1);
        for (int mode = 0; mode < SUB_MODE_COUNT; ++mode)
            for (int value = 0; Characters[mode][value] != '\0'; ++value)
                if (Characters[mode][value] != '\x01')
                    m_values[mode][static_cast<unsigned char>(Characters[mode][value])] = value;
    }
    // Bytes from 128 up are held by no sub-mode and give -1 without reading past the 128-entry
    // rows.
    int Value(int mode, unsigned char c) const { return c < 128 ? m_values[mode][c] : -1; }
    bool Holds(int mode, unsigned char c) const { return Value(mode, c) >= 0; }
    bool ShareAMode(unsigned char a, unsigned char b) const
    {
        for (int mode = 0; mode < SUB_MODE_COUNT; ++mode)
            if (Holds(mode, a) && Holds(mode, b))
                return true;
        return false;
    }

  private:
    std::array<std::array<int, 128>, SUB_MODE_COUNT> m_values;
};

// The values that latch from one sub-mode to another: [from][to].
const std::vector<int> LatchValues[SUB_MODE_COUNT][SUB_MODE_COUNT] = {
    {{}, {27}, {28}, {28, 25}},
    {{28, 28}, {}, {28}, {28, 25}},
    {{28}, {27}, {}, {25}},
    {{29}, {29, 27}, {29, 28}, {}},
};

constexpr int AlphaShift = 27;       // from Lower, one Alpha character
constexpr int PunctuationShift = 29; // from Alpha, Lower or Mixed, one Punctuation character

// Writes the number held by the decimal digits in base 900, most significant codeword first.
void AppendBase900(std::vector<int>& codewords, std::string digits)
{
    // Long division of the decimal string by 900; each remainder is the next codeword from the
    // least significant end. For "1000", the first pass leaves quotient "1" and remainder 100, and
    // the second leaves remainder 1, so the codewords 1, 100 are appended. Empty digits append
    // nothing.
    std::vector<int> reversed;
    while (!digits.empty()) {
        std::string quotient;
        int remainder = 0;
        for (char digit : digits) {
            remainder = remainder * 10 + (digit - '0');
            // Quotient digits are kept only from the first nonzero one, so the quotient has no
            // leading zeros and the loop ends once it is empty.
            if (!quotient.empty() || remainder >= 900)
                quotient += static_cast<char>('0' + remainder / 900);
            remainder %= 900;
        }
        reversed.push_back(remainder);
        digits = quotient;
    }
    codewords.insert(codewords.end(), reversed.rbegin(), reversed.rend());
}

} // namespace

void Pdf417SplitBlocks(Pdf417Context& context, const unsigned char* bytes, int count)
{
    context.m_blocks.clear();
    // Empty input still gets one byte block of length zero, so the later passes have a block to
    // work on.
    if (count == 0) {
        context.m_blocks.push_back({0, PDF417_BYTE});
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int mode = ModeOf(ClassOf(bytes[i]));
        if (context.m_blocks.empty() || context.m_blocks.back().mode != mode)
            context.m_blocks.push_back({0, mode});
        ++context.m_blocks.back().length;
    }
}

// In the middle, numeric runs turn to text below 4 digits after a byte run, below 5 before one,
// and below 8 between text runs. Between two byte runs, a run below 4 digits turns to byte
// instead. For "AB12CD", 12 lies between text runs and 2 < 8, so it becomes text.
void Pdf417Smooth(Pdf417Context& context)
{
    std::vector<Pdf417Block>& blocks = context.m_blocks;
    const int count = static_cast<int>(blocks.size());
    // The count > 1 test guards the blocks[1] read, so a lone block keeps its mode.
    for (int i = 0; i < count && count > 1; ++i) {
        Pdf417Block& block = blocks[i];
        if (block.mode != PDF417_NUMERIC)
            continue;
        const int length = block.length;
        if (i == 0) {
            const int next = blocks[1].mode;
            if (next == PDF417_TEXT && length < 8)
                block.mode = PDF417_TEXT;
            else if (next == PDF417_BYTE && length == 1)
                block.mode = PDF417_BYTE;
        } else if (i == count - 1) {
            const int previous = blocks[i - 1].mode;
            if (previous == PDF417_TEXT && length < 7)
                block.mode = PDF417_TEXT;
            else if (previous == PDF417_BYTE && length == 1)
                block.mode = PDF417_BYTE;
        } else {
            const bool previousByte = blocks[i - 1].mode == PDF417_BYTE;
            const bool nextByte = blocks[i + 1].mode == PDF417_BYTE;
            if (previousByte && nextByte) {
                if (length < 4)
                    block.mode = PDF417_BYTE;
            } else if (length < (previousByte ? 4 : nextByte ? 5 : 8)) {
                block.mode = PDF417_TEXT;
            }
        }
    }
}

// The first block is never changed. The pass runs left to right without merging, so a run just
// turned to byte counts as a byte neighbour for the next one.
void Pdf417SmoothText(Pdf417Context& context)
{
    std::vector<Pdf417Block>& blocks = context.m_blocks;
    const int count = static_cast<int>(blocks.size());
    for (int i = 1; i < count; ++i) {
        Pdf417Block& block = blocks[i];
        if (block.mode != PDF417_TEXT)
            continue;
        const bool previousByte = blocks[i - 1].mode == PDF417_BYTE;
        if (i == count - 1) {
            if (block.length == 1 && previousByte)
                block.mode = PDF417_BYTE;
            continue;
        }
        const bool nextByte = blocks[i + 1].mode == PDF417_BYTE;
        if ((previousByte && nextByte && block.length < 5) || (previousByte != nextByte && block.length < 3))
            block.mode = PDF417_BYTE;
    }
}

// The smoothing passes can leave neighbouring blocks with the same mode; merging them lets each
// run be compacted as one block.
void Pdf417Regroup(Pdf417Context& context)
{
    std::vector<Pdf417Block> merged;
    for (const Pdf417Block& block : context.m_blocks)
        if (!merged.empty() && merged.back().mode == block.mode)
            merged.back().length += block.length;
        else
            merged.push_back(block);
    context.m_blocks.swap(merged);
}

void Pdf417TextProcess(std::vector<int>& codewords, const unsigned char* bytes, int first, int length)
{
    static const SubModeTable table;
    std::vector<int> values;
    // Every block starts again in Alpha.
    int mode = ALPHA;
    const int end = first + length;
    for (int i = first; i < end; ++i) {
        const unsigned char c = bytes[i];
        if (table.Holds(mode, c)) {
            values.push_back(table.Value(mode, c));
            continue;
        }
        const bool last = i + 1 == end;
        // A character the current sub-mode lacks is shifted in only when the next character shares
        // no sub-mode with it. Otherwise a latch is taken, so that the next character can follow
        // without another switch.
        const bool sharesWithNext = !last && table.ShareAMode(c, bytes[i + 1]);
        if (!sharesWithNext) {
            if (mode == LOWER && table.Holds(ALPHA, c)) {
                values.insert(values.end(), {AlphaShift, table.Value(ALPHA, c)});
                continue;
            }
            if (table.Holds(PUNCTUATION, c)) {
                values.insert(values.end(), {PunctuationShift, table.Value(PUNCTUATION, c)});
                continue;
            }
        }
        // This is the first of Alpha, Lower and Mixed that holds this character, and also the next
        // one when they share a sub-mode. The search ends at Punctuation when none of the three
        // fits.
        int target = ALPHA;
        while (target < PUNCTUATION &&
               !(table.Holds(target, c) && (!sharesWithNext || table.Holds(target, bytes[i + 1]))))
            ++target;
        const std::vector<int>& latch = LatchValues[mode][target];
        values.insert(values.end(), latch.begin(), latch.end());
        mode = target;
        values.push_back(table.Value(mode, c));
    }
    if (values.size() % 2 != 0)
        values.push_back(PunctuationShift); // a pad that stands for nothing at the end of the block
    codewords.push_back(PDF417_TEXT);
    // Values are packed two per codeword as 30 x high + low. For "Ab", A gives 0, and b needs
    // latch 27 then 1; the odd count takes pad 29, giving 27 and 59 after the text codeword.
    for (size_t i = 0; i < values.size(); i += 2)
        codewords.push_back(30 * values[i] + values[i + 1]);
}

void Pdf417ByteProcess(std::vector<int>& codewords, const unsigned char* bytes, int first, int length,
                       bool inTextCompaction)
{
    constexpr int ByteShift = 913;
    constexpr int ByteLatchSixes = 924;
    // Inside text compaction, one byte costs just the shift and the byte itself.
    if (length == 1 && inTextCompaction) {
        codewords.insert(codewords.end(), {ByteShift, bytes[first]});
        return;
    }
    // The 924 latch is used only when the length is a multiple of 6, so no single tail bytes
    // follow it.
    codewords.push_back(length % 6 == 0 ? ByteLatchSixes : PDF417_BYTE);
    int i = first;
    const int end = first + length;
    for (; end - i >= 6; i += 6) {
        // Six bytes form a 48-bit number, below 900^5, so five base-900 digits hold it exactly.
        unsigned long long value = 0;
        for (int k = 0; k < 6; ++k)
            value = value << 8 | bytes[i + k];
        int group[5];
        for (int k = 4; k >= 0; --k) {
            group[k] = static_cast<int>(value % 900);
            value /= 900;
        }
        codewords.insert(codewords.end(), group, group + 5);
    }
    for (; i < end; ++i)
        codewords.push_back(bytes[i]);
}

void Pdf417NumericProcess(std::vector<int>& codewords, const unsigned char* bytes, int first, int length)
{
    constexpr int GroupDigits = 44;
    codewords.push_back(PDF417_NUMERIC);
    for (int start = first; start < first + length; start += GroupDigits) {
        const int digits = std::min(GroupDigits, first + length - start);
        // The leading 1 keeps the group's leading zeros: "000" becomes 1000, written as 1, 100.
        AppendBase900(codewords, "1" + std::string(reinterpret_cast<const char*>(bytes) + start, digits));
    }
}
