/*
 * Checks the QR mode selection and bit stream code. QrDefineModes labels each input character with
 * a mode letter, and QrOptimiseModes merges short blocks for a given version. QrEstimateLength and
 * QrStreamLength size the stream, and QrBuildBitStream packs it into codewords. ReadStream parses
 * those codewords back into segments, so the tests compare mode, count and characters without a
 * scanner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbols2d/QrCodeModes.h"

namespace
{

// Fills the values from the text bytes and sets the GS1 flag before QrDefineModes runs. The
// returned modes string is compared letter for letter with the text.
QrSegments Segments(const std::string& text, bool gs1 = false)
{
    QrSegments segments;
    segments.gs1 = gs1;
    segments.values.assign(text.begin(), text.end());
    QrDefineModes(segments);
    return segments;
}

// Reads the stream back: mode indicator, count and, for alphanumeric segments, the characters.
struct StreamSegment {
    int mode;
    int count;
    std::string characters;
};

std::vector<StreamSegment> ReadStream(const std::vector<unsigned char>& codewords, int version)
{
    int position = 0;
    auto take = [&](int bits) {
        int value = 0;
        for (int k = 0; k < bits; ++k, ++position)
            value = value << 1 | ((codewords[position / 8] >> (7 - position % 8)) & 1);
        return value;
    };
    const std::string alphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    std::vector<StreamSegment> segments;
    // Stops when fewer than four bits remain for a mode indicator, so a stream that fills its
    // codewords exactly ends without a terminator.
    while (position + 4 <= static_cast<int>(codewords.size()) * 8) {
        const int mode = take(4);
        if (mode == 0)
            break;
        // Mode 5 carries no count or data, so the loop moves straight on to the next indicator.
        if (mode == 5) {
            segments.push_back({5, 0, ""});
            continue;
        }
        StreamSegment segment{mode, 0, ""};
        if (mode == 1) {
            // QrTribus picks one of the three count widths by version. Digits follow in groups of
            // three in 10 bits, with a final pair in 7 bits or a single digit in 4, so 5 digits
            // read as 10 + 7 bits.
            segment.count = take(QrTribus(version, 10, 12, 14));
            for (int left = segment.count; left > 0; left -= 3)
                segment.characters += std::to_string(take(left >= 3 ? 10 : left == 2 ? 7 : 4));
        } else if (mode == 2) {
            segment.count = take(QrTribus(version, 9, 11, 13));
            for (int left = segment.count; left > 0; left -= 2) {
                if (left >= 2) {
                    // Each pair is stored as first * 45 + second, so "AB" is 10 * 45 + 11 = 461.
                    // An odd last character takes 6 bits.
                    const int pair = take(11);
                    segment.characters += alphanumeric[pair / 45];
                    segment.characters += alphanumeric[pair % 45];
                } else {
                    segment.characters += alphanumeric[take(6)];
                }
            }
        } else if (mode == 4) {
            segment.count = take(QrTribus(version, 8, 16, 16));
            for (int i = 0; i < segment.count; ++i)
                segment.characters += static_cast<char>(take(8));
        } else {
            // Any other indicator ends the parse and keeps the segments read so far.
            break;
        }
        segments.push_back(segment);
    }
    return segments;
}

} // namespace

TEST(QrCodeModesTest, ShortRunsFoldIntoWiderModes)
{
    struct Case {
        const char* text;
        const char* modes;
    };
    const Case cases[] = {
        {"12345", "BBBBB"},         {"123456", "NNNNNN"},           {"ABCDE", "BBBBB"}, {"ABCDEF", "AAAAAA"},
        {"AB1234567", "BBNNNNNNN"}, {"abc12345XYZ", "BBBAAAAAAAA"}, // the folded digits lengthen the
                                                                    // alphanumeric run to 8
    };
    for (const Case& c : cases)
        EXPECT_EQ(Segments(c.text).modes, c.modes) << c.text;
}

TEST(QrCodeModesTest, ShortBlocksMergeIntoTheirNeighboursByVersionClass)
{
    // A numeric block of 3 joins a byte block in versions 10 to 26 (shorter than 4), not in 1 to 9.
    QrSegments low = Segments("abcdef123456abcdef");
    low.modes = std::string(6, 'B') + "NNN" + "AAA" + std::string(6, 'B');
    QrOptimiseModes(low, 1);
    EXPECT_EQ(low.modes, std::string(6, 'B') + "NNN" + std::string(9, 'B'));

    // Copies low so the values and the flag stay the same, then resets the modes because
    // QrOptimiseModes rewrote them.
    QrSegments middle = low;
    middle.modes = std::string(6, 'B') + "NNN" + "AAA" + std::string(6, 'B');
    QrOptimiseModes(middle, 10);
    EXPECT_EQ(middle.modes, std::string(18, 'B'));
}

TEST(QrCodeModesTest, EstimateNeverUndercutsTheStream)
{
    for (const char* text : {"12345678901234567", "ABCDEFGHIJK", "abcdefg", "A1B2C3D4E5 123456 hello WORLD",
                             "0123456789ABCDEFGHIJ0123456789abcdef"}) {
        QrSegments segments = Segments(text);
        const int estimate = QrEstimateLength(segments);
        // These versions sit at each edge of the ranges 1-9, 10-26 and 27-40, where the count
        // widths change.
        for (int version : {1, 9, 10, 26, 27, 40})
            EXPECT_LE(QrStreamLength(segments, version), estimate) << text << " version " << version;
    }
}

// GS1: FNC1 first; in an alphanumeric run "%" is written twice and "(" (FNC1) as one "%"; in a byte
// run "(" is the group separator.
TEST(QrCodeModesTest, Gs1StreamEscapesPercentAndFnc1)
{
    QrSegments segments = Segments("0109501101530003"
                                   "10ABC%DEFG",
                                   true);
    // The third argument is the codeword count of the result, as the last test checks with 9.
    const std::vector<StreamSegment> stream = ReadStream(QrBuildBitStream(segments, 2, 28), 2);
    ASSERT_EQ(stream.size(), 3u);
    EXPECT_EQ(stream[0].mode, 5);
    EXPECT_EQ(stream[1].mode, 1);
    // The 16 digits of the first element and the "10" of the next make 18 digits in one numeric
    // segment. The alphanumeric count of 9 includes the doubled "%".
    EXPECT_EQ(stream[1].count, 18);
    EXPECT_EQ(stream[2].mode, 2);
    EXPECT_EQ(stream[2].count, 9);
    EXPECT_EQ(stream[2].characters, "ABC%%DEFG");

    QrSegments separated = Segments("10ABCDEF(21XYZ", true);
    const std::vector<StreamSegment> fnc1 = ReadStream(QrBuildBitStream(separated, 1, 19), 1);
    ASSERT_EQ(fnc1.size(), 2u);
    // After FNC1 the whole text stays in one alphanumeric segment, with "(" written as "%".
    EXPECT_EQ(fnc1[1].characters, "10ABCDEF%21XYZ");

    QrSegments bytes = Segments("10abc(21x", true);
    const std::vector<StreamSegment> separator = ReadStream(QrBuildBitStream(bytes, 1, 19), 1);
    ASSERT_EQ(separator.size(), 2u);
    EXPECT_EQ(separator[1].mode, 4);
    // The lower-case letters put this run in byte mode, where "(" becomes 0x1D.
    EXPECT_EQ(separator[1].characters, "10abc\x1D"
                                       "21x");
}

TEST(QrCodeModesTest, StreamEndsWithTerminatorAndPadCodewords)
{
    QrSegments segments = Segments("123456");
    const std::vector<unsigned char> codewords = QrBuildBitStream(segments, 1, 9);
    ASSERT_EQ(codewords.size(), 9u);
    // 4 + 10 + 20 bits of data, 4 of terminator, 2 of padding: five codewords, then 236, 17, ...
    EXPECT_EQ(std::vector<unsigned char>(codewords.begin() + 5, codewords.end()),
              (std::vector<unsigned char>{236, 17, 236, 17}));
}
