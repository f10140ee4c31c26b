#include "symbols2d/AztecText.h"

#include <string>
#include <vector>

#include "symbols2d/AztecTables.h"

namespace
{

constexpr int CarriageReturn = 13;
constexpr int LineFeed = 10;

// One character of the text: a byte, or after the reduction a pair written as one Punctuation value
// (2 carriage return + line feed, 3 ". ", 4 ", ", 5 ": "). Modes as in AztecModeTable, and the shifts
// 'u' (one Upper character) and 'p' (one Punctuation character).
struct Char {
    int byte;
    int pair;
    char mode;
};

bool IsStop(int byte)
{
    return byte == '.' || byte == ',';
}

// The mode the current mode moves to after a character: shifts, binary bytes and unresolved
// characters leave it where it is.
void Follow(char& current, char mode)
{
    if (mode != 'B' && mode != 'X' && mode != 'u' && mode != 'p')
        current = mode;
}

// The mode of the first character after i whose mode differs from character i's, or 'E' at the end.
char NextMode(const std::vector<Char>& text, size_t i)
{
    for (size_t j = i + 1; j < text.size(); ++j)
        if (text[j].mode != text[i].mode)
            return text[j].mode;
    return 'E';
}

bool In(char mode, const char* modes)
{
    return std::string(modes).find(mode) != std::string::npos;
}

// Carriage return + line feed and ':' + space are Punctuation pairs; full stops and commas followed by
// a space become digits where a digit run goes on, else Punctuation pairs.
void ResolvePairs(std::vector<Char>& text)
{
    char current = 'U';
    const size_t n = text.size();
    for (size_t i = 0; i + 1 < n;) {
        Char& first = text[i];
        Char& second = text[i + 1];
        if (first.byte == CarriageReturn && second.byte == LineFeed) {
            first.mode = second.mode = 'P';
        } else if (first.byte == ':' && second.byte == ' ') {
            second.mode = 'P';
        } else if (IsStop(first.byte) && first.mode == 'X' && second.byte == ' ') {
            size_t c = 0;
            for (size_t j = i;
                 j + 1 < n && IsStop(text[j].byte) && text[j].mode == 'X' && text[j + 1].byte == ' '; j += 2)
                ++c;
            const char next = NextMode(text, i);
            const bool digits =
                (current == 'U' && next == 'D' && c <= 5) || (current == 'L' && next == 'D' && c <= 4) ||
                (current == 'M' && next == 'D' && c == 1) || (current == 'D' && next == 'D' && c <= 7) ||
                (current == 'D' && next != 'D' && c <= 4);
            if (digits) {
                for (size_t j = i; j < i + 2 * c; ++j)
                    text[j].mode = 'D';
                current = 'D';
                i += 2 * c;
                continue;
            }
            first.mode = second.mode = 'P';
        }
        Follow(current, text[i].mode);
        ++i;
    }
}

// Every Punctuation pair becomes one character that keeps the mode of its first byte.
std::vector<Char> ReducePairs(const std::vector<Char>& text)
{
    std::vector<Char> reduced;
    reduced.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        Char c = text[i];
        if (i + 1 < text.size() && c.mode == 'P' && text[i + 1].mode == 'P') {
            const int next = text[i + 1].byte;
            if (c.byte == CarriageReturn && next == LineFeed)
                c.pair = 2;
            else if (c.byte == '.' && next == ' ')
                c.pair = 3;
            else if (c.byte == ',' && next == ' ')
                c.pair = 4;
            else if (c.byte == ':' && next == ' ')
                c.pair = 5;
            if (c.pair != 0)
                ++i;
        }
        reduced.push_back(c);
    }
    return reduced;
}

// The mode a run of `count` unresolved carriage returns, full stops or commas, or spaces takes between
// the current and the next mode; `all` tells whether the whole run takes it or only its first.
char ResolveRun(int byte, char current, char next, size_t count, bool& all)
{
    const size_t c = count;
    all = false;
    if (byte == CarriageReturn) {
        if ((current == 'U' && In(next, "UB") && c == 1) || (current == 'L' && In(next, "LB") && c == 1) ||
            current == 'P' || next == 'P')
            return 'P';
        if (current == 'D' && In(next, "BDEU") && c <= 2)
            return all = true, 'P';
        if (current == 'D' && next == 'L' && c == 1)
            return 'P';
        return 'M';
    }
    if (IsStop(byte)) {
        if ((current == 'U' && In(next, "BLMU") && c == 1) || (current == 'L' && In(next, "MB") && c == 1))
            return 'P';
        all = true;
        if ((current == 'L' && next == 'L' && c <= 2) || (current == 'M' && In(next, "ELMU") && c <= 4) ||
            (current == 'M' && next == 'B' && c <= 2) || (current == 'P' && next != 'D' && c <= 9))
            return 'P';
        all = false;
        return 'D';
    }
    if (current == 'L' && next == 'U' && c == 1)
        return 'L';
    all = true;
    if (In(current, "UP") && ((next == 'E' && c <= 5) || (In(next, "BLMPU") && c <= 9)))
        return 'U';
    if (current == 'L' &&
        ((next == 'E' && c <= 5) || (next == 'L' && c <= 14) || (In(next, "BMP") && c <= 9)))
        return 'L';
    if (current == 'M' &&
        ((In(next, "EU") && c <= 9) || (In(next, "LB") && c <= 14) || (In(next, "MP") && c <= 19)))
        return 'M';
    all = false;
    return 'D';
}

bool SameKind(int a, int b)
{
    return a == b || (IsStop(a) && IsStop(b));
}

// Gives every carriage return, full stop, comma and space still held by several modes one of them.
void ResolveShared(std::vector<Char>& text)
{
    char current = 'U';
    for (size_t i = 0; i < text.size();) {
        if (text[i].mode != 'X') {
            Follow(current, text[i].mode);
            ++i;
            continue;
        }
        size_t count = 0;
        while (i + count < text.size() && text[i + count].mode == 'X' &&
               SameKind(text[i + count].byte, text[i].byte))
            ++count;
        bool all = false;
        const char mode = ResolveRun(text[i].byte, current, NextMode(text, i), count, all);
        const size_t end = all ? i + count : i + 1;
        for (; i < end; ++i)
            text[i].mode = mode;
        Follow(current, mode);
    }
}

// Short Punctuation and Upper runs are written with a shift where a latch would cost more.
void ChooseShifts(std::vector<Char>& text)
{
    char current = 'U';
    for (size_t i = 0; i < text.size();) {
        const char mode = text[i].mode;
        if (mode == 'B' || mode == current) {
            ++i;
            continue;
        }
        size_t c = 1;
        while (i + c < text.size() && text[i + c].mode == mode)
            ++c;
        const char next = i + c < text.size() ? text[i + c].mode : 'E';
        bool shift = false;
        if (mode == 'P')
            shift = (current == 'U' && c <= 2) || (current == 'L' && next == 'U' && c == 1) ||
                    (current == 'L' && next != 'U' && c <= 2) || (current == 'M' && next != 'M' && c == 1) ||
                    (current == 'M' && next == 'M' && c <= 2) || (current == 'D' && next == 'D' && c <= 6) ||
                    (current == 'D' && next != 'D' && c <= 3);
        else if (mode == 'U')
            shift = (current == 'L' && In(next, "LM") && c <= 2) ||
                    (current == 'L' && In(next, "BDEP") && c == 1) ||
                    (current == 'D' && next == 'D' && c == 1) || (current == 'D' && next == 'P' && c <= 2);
        if (shift) {
            for (size_t j = i; j < i + c; ++j)
                text[j].mode = mode == 'P' ? 'p' : 'u';
        } else {
            current = mode;
        }
        i += c;
    }
}

class BitWriter
{
  public:
    explicit BitWriter(std::string& stream) : m_stream(stream) {}
    // Appends the value's low `bits` bits, most significant first; past the limit nothing is written.
    void Put(int value, int bits)
    {
        if (static_cast<int>(m_stream.size()) + bits > AztecMaxStreamBits) {
            m_full = true;
            return;
        }
        AztecAppendBits(m_stream, value, bits);
    }
    bool Full() const { return m_full; }

  private:
    std::string& m_stream;
    bool m_full = false;
};

// Writes the latch or shift from `current` to `mode` and moves `current` on.
void WriteChange(BitWriter& out, char& current, char mode)
{
    const char from = current;
    if (from == 'D' && mode != 'D') {
        // Digit mode reaches the others through Upper, in 4 bits; its own shifts are 4 bits too.
        if (mode == 'u' || mode == 'p') {
            out.Put(mode == 'u' ? 15 : 0, 4);
            return;
        }
        out.Put(14, 4);
        current = 'U';
        if (mode != 'U')
            WriteChange(out, current, mode);
        return;
    }
    if (from == 'P' && mode != 'P') {
        out.Put(31, 5); // Punctuation has only its Upper latch
        current = 'U';
        if (mode != 'U')
            WriteChange(out, current, mode);
        return;
    }
    switch (mode) {
    case 'U':
        if (from == 'L') {
            out.Put(30, 5);
            out.Put(14, 4);
        } else if (from == 'M') {
            out.Put(29, 5);
        }
        break;
    case 'L':
        out.Put(28, 5);
        break;
    case 'M':
        out.Put(29, 5);
        break;
    case 'P':
        if (from == 'M') {
            out.Put(30, 5);
        } else {
            out.Put(29, 5);
            out.Put(30, 5);
        }
        break;
    case 'D':
        if (from == 'M')
            out.Put(29, 5);
        out.Put(30, 5);
        break;
    case 'B':
        out.Put(31, 5);
        return;
    case 'u':
        if (from == 'L')
            out.Put(28, 5);
        return; // from Upper itself (after a binary run) no shift is needed
    case 'p':
        out.Put(0, 5);
        return;
    }
    current = mode;
}

void WriteValue(BitWriter& out, const Char& c)
{
    const bool space = c.byte == ' ';
    const int table = c.byte < 128 ? AztecValueTable[c.byte] : 0;
    switch (c.mode) {
    case 'U':
    case 'u':
    case 'L':
        out.Put(space ? 1 : table, 5);
        break;
    case 'M':
        out.Put(space ? 1 : c.byte == CarriageReturn ? 14 : table, 5);
        break;
    case 'P':
    case 'p':
        out.Put(c.pair != 0                ? c.pair
                : c.byte == CarriageReturn ? 1
                : c.byte == ','            ? 17
                : c.byte == '.'            ? 19
                                           : table,
                5);
        break;
    case 'D':
        out.Put(space ? 1 : c.byte == ',' ? 12 : c.byte == '.' ? 13 : table, 4);
        break;
    }
}

void WriteFnc1(BitWriter& out)
{
    out.Put(0, 5); // FLG(n) in Punctuation ...
    out.Put(0, 3); // ... with n = 0
}

// FNC1 first (GS1) and the ECI as FLG(n) with its n digits, both behind a Punctuation shift from Upper.
void WriteHeader(BitWriter& out, bool gs1, int eci)
{
    if (gs1) {
        out.Put(0, 5);
        WriteFnc1(out);
    }
    if (eci > 0) {
        const std::string digits = std::to_string(eci);
        out.Put(0, 5);
        out.Put(0, 5);
        out.Put(static_cast<int>(digits.size()), 3);
        for (char d : digits)
            out.Put(d - '0' + 2, 4);
    }
}

} // namespace

void AztecAppendBits(std::string& bits, int value, int count)
{
    for (int b = count - 1; b >= 0; --b)
        bits.push_back((value >> b) & 1 ? '1' : '0');
}

int AztecProcessText(const unsigned char* bytes, int count, std::string& stream, bool gs1, int eci)
{
    std::vector<Char> text;
    text.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        text.push_back({bytes[i], 0, bytes[i] < 128 ? AztecModeTable[bytes[i]] : 'B'});
    ResolvePairs(text);
    text = ReducePairs(text);
    ResolveShared(text);
    ChooseShifts(text);

    BitWriter out(stream);
    WriteHeader(out, gs1, eci);
    char current = 'U';
    for (size_t i = 0; i < text.size() && !out.Full();) {
        const Char& c = text[i];
        if (c.mode == 'B') {
            size_t run = 1;
            while (i + run < text.size() && text[i + run].mode == 'B')
                ++run;
            if (run > static_cast<size_t>(AztecMaxBinaryRun))
                return 5;
            WriteChange(out, current, 'B');
            const int n = static_cast<int>(run);
            if (n < 32) {
                out.Put(n, 5);
            } else {
                out.Put(0, 5);
                out.Put(n - 31, 11);
            }
            for (size_t j = i; j < i + run; ++j)
                out.Put(text[j].byte, 8);
            i += run;
            continue;
        }
        // In GS1 data '(' opens an element string with FNC1 (the header's FNC1 opens the first one)
        // and ')' is not written; a shift made only for them is left out too.
        const bool gs1Bracket = gs1 && (c.byte == '(' || c.byte == ')') && c.pair == 0;
        const bool silent = gs1Bracket && (c.byte == ')' || i == 0);
        if (c.mode != current && !(silent && c.mode == 'p'))
            WriteChange(out, current, c.mode);
        if (gs1Bracket) {
            if (!silent)
                WriteFnc1(out);
        } else {
            WriteValue(out, c);
        }
        ++i;
    }
    return out.Full() ? 5 : 0;
}
