#include "symbols2d/DataMatrixEncode.h"

#include <algorithm>
#include <cmath>

#include "symbols2d/DataMatrixTables.h"

namespace
{

constexpr unsigned char LatchC40 = 230;
constexpr unsigned char LatchBase256 = 231;
constexpr unsigned char UpperShift = 235;
constexpr unsigned char LatchX12 = 238;
constexpr unsigned char LatchText = 239;
constexpr unsigned char LatchEdifact = 240;
constexpr unsigned char UnlatchCodeword = 254;
constexpr int EdifactUnlatch = 31;

bool IsDigit(unsigned char b)
{
    return b >= '0' && b <= '9';
}

bool IsX12(unsigned char b)
{
    return b == '\r' || b == '*' || b == '>' || b == ' ' || IsDigit(b) || (b >= 'A' && b <= 'Z');
}

int X12Value(unsigned char b)
{
    switch (b) {
    case '\r':
        return 0;
    case '*':
        return 1;
    case '>':
        return 2;
    case ' ':
        return 3;
    default:
        return IsDigit(b) ? b - '0' + 4 : b - 'A' + 14;
    }
}

bool IsFnc1(unsigned char b, bool gs1)
{
    return gs1 && b == '(';
}

// Whether `mode` has a form for the byte. ASCII, C40 and Text take every byte (GS1's FNC1 too); X12,
// EDIFACT and Base 256 have no FNC1, and X12 and EDIFACT only their own character sets.
bool TakesByte(int mode, unsigned char b, bool gs1)
{
    switch (mode) {
    case DM_X12:
        return IsX12(b);
    case DM_EDIFACT:
        return b >= 32 && b <= 94 && !IsFnc1(b, gs1);
    case DM_BASE256:
        return !IsFnc1(b, gs1);
    default:
        return true;
    }
}

void PutAscii(std::vector<unsigned char>& codewords, unsigned char b, bool gs1)
{
    if (b >= 128) {
        codewords.push_back(UpperShift);
        codewords.push_back(static_cast<unsigned char>(b - 127));
    } else {
        codewords.push_back(IsFnc1(b, gs1) ? DataMatrixFnc1 : static_cast<unsigned char>(b + 1));
    }
}

// ASCII codewords of data[from, to), digit pairs packed.
void PutAsciiRun(std::vector<unsigned char>& codewords, const std::string& data, int from, int to)
{
    for (int i = from; i < to; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (i + 1 < to && IsDigit(b) && IsDigit(static_cast<unsigned char>(data[i + 1]))) {
            codewords.push_back(static_cast<unsigned char>(130 + (b - '0') * 10 + data[i + 1] - '0'));
            ++i;
        } else {
            PutAscii(codewords, b, false);
        }
    }
}

int AsciiRunCost(const std::string& data, int from, int to)
{
    std::vector<unsigned char> codewords;
    PutAsciiRun(codewords, data, from, to);
    return static_cast<int>(codewords.size());
}

void PutTriple(std::vector<unsigned char>& codewords, int a, int b, int c)
{
    const int value = 1600 * a + 40 * b + c + 1;
    codewords.push_back(static_cast<unsigned char>(value >> 8));
    codewords.push_back(static_cast<unsigned char>(value & 0xFF));
}

// Writes `count` EDIFACT values (0 to 4) followed by the unlatch value when fewer than four, six bits
// each, first value in the high bits, zero bits up to the end of the last codeword.
void PutEdifactGroup(std::vector<unsigned char>& codewords, const int* values, int count)
{
    int group[4] = {};
    int used = 0;
    for (; used < count; ++used)
        group[used] = values[used];
    if (used < 4)
        group[used++] = EdifactUnlatch;
    const long bits = (static_cast<long>(group[0]) << 18) | (group[1] << 12) | (group[2] << 6) | group[3];
    const int bytes = (used * 6 + 7) / 8;
    for (int i = 0; i < bytes; ++i)
        codewords.push_back(static_cast<unsigned char>((bits >> (16 - 8 * i)) & 0xFF));
}

// Appends the C40 or Text values of one byte; returns how many (1 to 4).
int AppendC40Values(int* values, int& count, unsigned char b, bool text, bool gs1)
{
    const int start = count;
    if (IsFnc1(b, gs1)) {
        values[count++] = 1;
        values[count++] = 27;
        return 2;
    }
    if (b >= 128) {
        values[count++] = 1;  // shift 2
        values[count++] = 30; // upper shift
        b = static_cast<unsigned char>(b - 128);
    }
    const DataMatrixCharRange* ranges = text ? DataMatrixTextRanges : DataMatrixC40Ranges;
    const int rangeCount = text ? DataMatrixTextRangeCount : DataMatrixC40RangeCount;
    for (int i = 0; i < rangeCount; ++i) {
        const DataMatrixCharRange& range = ranges[i];
        if (b < range.first || b > range.last)
            continue;
        if (range.set != 0)
            values[count++] = range.set - 1;
        values[count++] = range.firstValue + (b - range.first);
        break;
    }
    return count - start;
}

// Look-ahead counts as the test states them (single-precision thirds).
const double TwoThirds = static_cast<double>(2.0f / 3.0f);
const double FourThirds = static_cast<double>(4.0f / 3.0f);
const double EightThirds = static_cast<double>(8.0f / 3.0f);
const double TenThirds = static_cast<double>(10.0f / 3.0f);
const double ThirteenThirds = static_cast<double>(13.0f / 3.0f);

void CountByte(double* count, unsigned char b, bool gs1)
{
    const bool upper = b >= 'A' && b <= 'Z';
    const bool lower = b >= 'a' && b <= 'z';
    const bool extended = b >= 128;

    if (IsDigit(b))
        count[DM_ASCII] += 0.5;
    else
        count[DM_ASCII] = std::ceil(count[DM_ASCII]) + (extended ? 2 : 1);

    if (b == ' ' || IsDigit(b) || upper)
        count[DM_C40] += TwoThirds;
    else
        count[DM_C40] += extended ? EightThirds : FourThirds;

    if (b == ' ' || IsDigit(b) || lower)
        count[DM_TEXT] += TwoThirds;
    else
        count[DM_TEXT] += extended ? EightThirds : FourThirds;

    if (IsX12(b))
        count[DM_X12] += TwoThirds;
    else
        count[DM_X12] += extended ? ThirteenThirds : TenThirds;

    if (b >= 32 && b <= 94)
        count[DM_EDIFACT] += 0.75;
    else
        count[DM_EDIFACT] += extended ? 4.25 : 3.25;
    if (IsFnc1(b, gs1))
        count[DM_EDIFACT] += 6;

    count[DM_BASE256] += IsFnc1(b, gs1) ? 4 : 1;
}

// The choice at the end of the data, on rounded-up counts.
int EndOfDataChoice(double* count)
{
    for (int mode = DM_ASCII; mode <= DM_BASE256; ++mode)
        count[mode] = std::ceil(count[mode]);
    const double a = count[DM_ASCII], c = count[DM_C40], t = count[DM_TEXT], x = count[DM_X12],
                 e = count[DM_EDIFACT], b = count[DM_BASE256];
    if (a <= c && a <= t && a <= x && a <= e && a <= b)
        return DM_ASCII;
    if (b < e && b < t && b < x && b < c)
        return DM_BASE256;
    if (e < t && e < x && e < c)
        return DM_EDIFACT;
    if (t < x && t < c)
        return DM_TEXT;
    if (x < c)
        return DM_X12;
    return DM_C40;
}

// Whether `mode`'s count plus one is below (or with `orEqual` at most) every other count.
bool BestByOne(const double* count, int mode, bool orEqual)
{
    for (int other = DM_ASCII; other <= DM_BASE256; ++other) {
        if (other == mode)
            continue;
        const double own = count[mode] + 1;
        if (orEqual ? own > count[other] : own >= count[other])
            return false;
    }
    return true;
}

// The tests made once enough data has been counted; 0 when none decides.
int MidDataChoice(const double* count, const std::string& data, int pos)
{
    const double a = count[DM_ASCII], c = count[DM_C40], t = count[DM_TEXT], x = count[DM_X12],
                 e = count[DM_EDIFACT], b = count[DM_BASE256];
    if (BestByOne(count, DM_ASCII, true))
        return DM_ASCII;
    if (b + 1 <= a || (b + 1 < e && b + 1 < t && b + 1 < x && b + 1 < c))
        return DM_BASE256;
    if (BestByOne(count, DM_EDIFACT, false))
        return DM_EDIFACT;
    if (BestByOne(count, DM_TEXT, false))
        return DM_TEXT;
    if (BestByOne(count, DM_X12, false))
        return DM_X12;
    if (c + 1 < a && c + 1 < b && c + 1 < e && c + 1 < t) {
        if (c < x)
            return DM_C40;
        if (c == x) {
            // Equal: X12 only when one of its terminators comes before the X12 run ends.
            for (size_t q = static_cast<size_t>(pos); q < data.size(); ++q) {
                const auto byte = static_cast<unsigned char>(data[q]);
                if (byte == '\r' || byte == '*' || byte == '>')
                    return DM_X12;
                if (!IsX12(byte))
                    break;
            }
            return DM_C40;
        }
    }
    return 0;
}

// Runs the encodation over the data; see DataMatrixEncodeData.
class Encoder
{
  public:
    Encoder(const std::string& data, bool gs1, DataMatrixEncoding& encoding)
        : m_data(data), m_n(static_cast<int>(data.size())), m_gs1(gs1), m_e(encoding),
          m_out(encoding.codewords)
    {
    }

    bool Run()
    {
        if (!EncodeRest())
            return false;
        // One C40 or Text value left over from a character whose other values are already packed has
        // no form of its own: go back to the last point where no value was pending and use ASCII.
        if ((m_e.mode == DM_C40 || m_e.mode == DM_TEXT) && m_e.valueCount == 1 && m_lastCharValues > 1) {
            m_out.resize(m_cleanCount);
            m_e.valueCount = 0;
            Unlatch();
            m_p = m_cleanPos;
            m_asciiUntil = m_n;
            if (!EncodeRest())
                return false;
        }
        if (m_e.mode == DM_BASE256)
            CloseBase256();
        return static_cast<int>(m_out.size()) <= DataMatrixMaxCodewords;
    }

  private:
    bool EncodeRest()
    {
        while (m_p < m_n) {
            switch (m_e.mode) {
            case DM_C40:
            case DM_TEXT:
                StepC40();
                break;
            case DM_X12:
                StepX12();
                break;
            case DM_EDIFACT:
                StepEdifact();
                break;
            case DM_BASE256:
                StepBase256();
                break;
            default:
                StepAscii();
                break;
            }
            if (static_cast<int>(m_out.size()) > DataMatrixMaxCodewords)
                return false;
        }
        return true;
    }

    unsigned char Byte() const { return static_cast<unsigned char>(m_data[m_p]); }

    // Whether the look-ahead moves from the current mode to another that can take the byte at m_p.
    // The first character after a latch stays in the new mode.
    int NextMode()
    {
        if (m_justLatched)
            return m_e.mode;
        const int next = DataMatrixLookAhead(m_data, m_p, m_e.mode, m_gs1);
        return TakesByte(next, Byte(), m_gs1) ? next : m_e.mode;
    }

    void StepAscii()
    {
        const unsigned char b = Byte();
        if (m_p + 1 < m_n && IsDigit(b) && IsDigit(static_cast<unsigned char>(m_data[m_p + 1]))) {
            m_out.push_back(static_cast<unsigned char>(130 + (b - '0') * 10 + m_data[m_p + 1] - '0'));
            m_p += 2;
            return;
        }
        if (m_p >= m_asciiUntil) {
            const int next = NextMode();
            if (next != DM_ASCII) {
                Latch(next);
                return;
            }
        }
        PutAscii(m_out, b, m_gs1);
        ++m_p;
    }

    void StepC40()
    {
        if (m_e.valueCount == 0 && NextMode() != m_e.mode) {
            Unlatch();
            return;
        }
        m_justLatched = false;
        m_lastCharValues = AppendC40Values(m_e.values, m_e.valueCount, Byte(), m_e.mode == DM_TEXT, m_gs1);
        ++m_p;
        PackTriples();
        if (m_e.valueCount == 0) {
            m_cleanCount = m_out.size();
            m_cleanPos = m_p;
        }
    }

    void StepX12()
    {
        if (!IsX12(Byte())) {
            // The pending characters cannot be packed without the byte: they go back to ASCII.
            m_asciiUntil = m_p;
            m_p -= m_e.valueCount;
            m_e.valueCount = 0;
            Unlatch();
            return;
        }
        if (m_e.valueCount == 0 && NextMode() != DM_X12) {
            Unlatch();
            return;
        }
        m_justLatched = false;
        m_e.values[m_e.valueCount++] = X12Value(Byte());
        ++m_p;
        PackTriples();
    }

    void StepEdifact()
    {
        if (!TakesByte(DM_EDIFACT, Byte(), m_gs1) || (m_e.valueCount == 3 && NextMode() != DM_EDIFACT)) {
            // An unlatch group shorter than three codewords is read only with three codewords left.
            m_e.minimumCapacity = std::max(m_e.minimumCapacity, static_cast<int>(m_out.size()) + 3);
            PutEdifactGroup(m_out, m_e.values, m_e.valueCount);
            m_e.valueCount = 0;
            m_e.mode = DM_ASCII;
            return;
        }
        m_justLatched = false;
        m_e.values[m_e.valueCount++] = Byte() & 0x3F;
        ++m_p;
        if (m_e.valueCount == 4) {
            PutEdifactGroup(m_out, m_e.values, 4);
            m_e.valueCount = 0;
        }
    }

    void StepBase256()
    {
        if (!TakesByte(DM_BASE256, Byte(), m_gs1) || NextMode() != DM_BASE256) {
            CloseBase256();
            m_e.mode = DM_ASCII;
            return;
        }
        m_justLatched = false;
        m_out.push_back(Byte());
        ++m_p;
    }

    void Latch(int mode)
    {
        static const unsigned char latches[] = {0,           0, LatchC40, LatchText, LatchX12, LatchEdifact,
                                                LatchBase256};
        m_latchAt = m_out.size();
        m_out.push_back(latches[mode]);
        m_e.mode = mode;
        m_e.valueCount = 0;
        m_justLatched = true;
        m_cleanCount = m_out.size();
        m_cleanPos = m_p;
        if (mode == DM_BASE256)
            m_out.push_back(0); // the length, filled in when the segment closes
    }

    // Back to ASCII from C40, Text or X12 with no value pending; a latch with nothing after it is
    // taken back instead.
    void Unlatch()
    {
        if (m_out.size() == m_latchAt + 1)
            m_out.pop_back();
        else
            m_out.push_back(UnlatchCodeword);
        m_e.mode = DM_ASCII;
    }

    void PackTriples()
    {
        int* v = m_e.values;
        while (m_e.valueCount >= 3) {
            PutTriple(m_out, v[0], v[1], v[2]);
            std::copy(v + 3, v + m_e.valueCount, v);
            m_e.valueCount -= 3;
        }
    }

    // Writes the length field of the open Base 256 segment and randomises the segment (255-state).
    void CloseBase256()
    {
        const size_t start = m_latchAt + 1;
        const size_t length = m_out.size() - start - 1;
        if (length <= 249) {
            m_out[start] = static_cast<unsigned char>(length);
        } else {
            m_out[start] = static_cast<unsigned char>(249 + length / 250);
            m_out.insert(m_out.begin() + static_cast<long>(start) + 1,
                         static_cast<unsigned char>(length % 250));
        }
        for (size_t j = start; j < m_out.size(); ++j)
            m_out[j] = static_cast<unsigned char>((m_out[j] + (149 * (j + 1)) % 255 + 1) % 256);
    }

    const std::string& m_data;
    const int m_n;
    const bool m_gs1;
    DataMatrixEncoding& m_e;
    std::vector<unsigned char>& m_out;
    int m_p = 0;
    int m_asciiUntil = 0; // bytes before this position are written in ASCII without look-ahead
    bool m_justLatched = false;
    size_t m_latchAt = 0;     // position of the last latch codeword
    int m_lastCharValues = 0; // C40 and Text values of the last character
    size_t m_cleanCount = 0;  // C40 and Text: codewords and data position when no value was pending
    int m_cleanPos = 0;
};

} // namespace

bool DataMatrixEncodeData(const std::string& data, bool gs1, DataMatrixEncoding& encoding)
{
    encoding.mode = DM_ASCII;
    encoding.valueCount = 0;
    Encoder encoder(data, gs1, encoding);
    return encoder.Run();
}

int DataMatrixLookAhead(const std::string& data, int position, int mode, bool gs1)
{
    double count[DM_BASE256 + 1] = {};
    const bool fromAscii = mode == DM_ASCII;
    count[DM_ASCII] = fromAscii ? 0 : 1;
    for (int m = DM_C40; m <= DM_EDIFACT; ++m)
        count[m] = fromAscii ? 1 : 2;
    count[DM_BASE256] = fromAscii ? 1.25 : 2.25;
    count[mode] = 0;

    const int n = static_cast<int>(data.size());
    for (int pos = position; pos < n; ++pos) {
        int choice = 0;
        if (pos == n - 1)
            choice = EndOfDataChoice(count);
        else
            CountByte(count, static_cast<unsigned char>(data[pos]), gs1);
        if (pos >= position + 4) {
            const int test = MidDataChoice(count, data, pos);
            if (test != 0)
                choice = test;
        }
        if (choice != 0)
            return choice;
    }
    return mode;
}

int DataMatrixFinishCost(const DataMatrixEncoding& encoding, const std::string& data)
{
    const int pending = encoding.valueCount;
    const int n = static_cast<int>(data.size());
    switch (encoding.mode) {
    case DM_C40:
    case DM_TEXT:
        return pending; // two values pack with a shift pad, one is a whole character written in ASCII
    case DM_X12:
        if (pending == 0)
            return 0;
        // One ASCII codeword needs no unlatch only when it is the last of the symbol.
        return AsciiRunCost(data, n - pending, n) == 1 ? 1 : 3;
    case DM_EDIFACT: {
        if (pending == 0)
            return 0;
        const int ascii = AsciiRunCost(data, n - pending, n);
        return ascii <= 2 ? ascii : 3;
    }
    default:
        return 0;
    }
}

void DataMatrixFinishEncoding(DataMatrixEncoding& encoding, const std::string& data, int codewordsLeft)
{
    std::vector<unsigned char>& out = encoding.codewords;
    const int pending = encoding.valueCount;
    const int n = static_cast<int>(data.size());
    // A reader goes back to ASCII by itself when at most one codeword (C40, Text, X12) or two
    // (EDIFACT) are left at the start of a group; elsewhere the unlatch must be written.
    switch (encoding.mode) {
    case DM_C40:
    case DM_TEXT:
        if (pending == 2) {
            PutTriple(out, encoding.values[0], encoding.values[1], 0);
            if (codewordsLeft > 2)
                out.push_back(UnlatchCodeword);
        } else if (pending == 1) {
            if (codewordsLeft > 1)
                out.push_back(UnlatchCodeword);
            PutAscii(out, static_cast<unsigned char>(data[n - 1]), false);
        } else if (codewordsLeft >= 2) {
            out.push_back(UnlatchCodeword);
        }
        break;
    case DM_X12:
        if (pending == 0) {
            if (codewordsLeft >= 2)
                out.push_back(UnlatchCodeword);
        } else {
            if (codewordsLeft > AsciiRunCost(data, n - pending, n))
                out.push_back(UnlatchCodeword);
            PutAsciiRun(out, data, n - pending, n);
        }
        break;
    case DM_EDIFACT:
        if (codewordsLeft >= 3)
            PutEdifactGroup(out, encoding.values, pending);
        else
            PutAsciiRun(out, data, n - pending, n);
        break;
    default:
        break;
    }
    encoding.mode = DM_ASCII;
    encoding.valueCount = 0;
}
