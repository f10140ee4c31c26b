/*
 * Checks the Code 128 encoders for subsets A, B and C against their width table and against reads
 * by zxing-cpp: every value of each subset, function characters written as &#n; entities, the
 * check value, and what a build writes back into the data and text. Patterns are strings of width
 * digits; Code128Values turns them back into values, and DecodeCharEntities is tested on its own
 * at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LinearScan.h"
#include "objects/linear/Code128.h"

namespace
{

// 103 to 105 start subsets A, B and C, and 106 is the stop, the fixed values of Code 128.
constexpr int StartA = 103, StartB = 104, StartC = 105, Stop = 106;

// Sums the width digits; for "abc" five symbols of 11 plus the stop's 14 give 69.
int Modules(const wxString& pattern)
{
    int modules = 0;
    for (wxUniChar c : pattern)
        modules += static_cast<int>(c.GetValue()) - '0';
    return modules;
}

ScanResult Scan128(const wxString& pattern)
{
    return ScanWidths(pattern, HintsFor(ZXing::BarcodeFormat::Code128));
}

// Each of the 106 values is six widths summing to 11 and differs from every other; the stop has
// eight entries, 13 modules of its own plus a final width of 1.
TEST(Code128Table, EveryPatternIsElevenModulesAndTheStopThirteenPlusSpace)
{
    const auto& table = Code128PatternTable();
    for (int v = 0; v < 106; ++v) {
        ASSERT_EQ(wxStrlen(table[v]), 6u) << v;
        EXPECT_EQ(Modules(table[v]), 11) << v;
        for (int w = 0; w < v; ++w)
            EXPECT_STRNE(table[v], table[w]);
    }
    EXPECT_STREQ(table[Stop], L"23311121");
}

// Values 0 to 95: every subset B character, read back one symbol each.
TEST(Code128B, EveryCharacterScans)
{
    // Subset B value is the character code minus 32, so codes 32 to 127 cover values 0 to 95; the
    // identifier ]C0 means no FNC1 is present.
    for (int code = 32; code <= 127; ++code) {
        wxString data = wxString(static_cast<wchar_t>(code)), text;
        const ScanResult scan = Scan128(EncodeCode128B(data, text));
        ASSERT_TRUE(scan.ok) << "code " << code;
        EXPECT_EQ(scan.text, std::string(1, static_cast<char>(code)));
        EXPECT_EQ(scan.symbologyId, "]C0");
    }
}

// Values 64 to 95 of subset A: the control characters, NUL by its entity 252.
TEST(Code128A, ControlCharactersScan)
{
    // Control codes 0 to 31 are values 64 to 95 in subset A (code + 64); NUL is written as &#252;,
    // and these characters add nothing to the text.
    for (int code = 0; code <= 31; ++code) {
        wxString data = code == 0 ? wxString(L"&#252;") : wxString(static_cast<wchar_t>(code)), text;
        const wxString pattern = EncodeCode128A(data, text);
        EXPECT_EQ(Code128Values(pattern)[1], code + 64);
        const ScanResult scan = Scan128(pattern);
        ASSERT_TRUE(scan.ok) << "code " << code;
        EXPECT_EQ(scan.text, std::string(1, static_cast<char>(code)));
        EXPECT_EQ(text, L"");
    }
}

// Values 0 to 99 as digit pairs of subset C.
TEST(Code128C, EveryDigitPairScans)
{
    for (int pair = 0; pair <= 99; ++pair) {
        wxString data = wxString::Format(L"%02d", pair), text;
        const wxString pattern = EncodeCode128C(data, text);
        // The check is the weighted sum mod 103; with one data value of weight 1, pair 5 gives
        // (105 + 5) mod 103 = 7.
        EXPECT_EQ(Code128Values(pattern), (std::vector<int>{StartC, pair, (StartC + pair) % 103, Stop}));
        const ScanResult scan = Scan128(pattern);
        ASSERT_TRUE(scan.ok) << pair;
        EXPECT_EQ(scan.text, Utf8(data));
    }
}

// Values 96 to 102: FNC1 to FNC4 from their entities; FNC4 makes the next character extended.
TEST(Code128, FunctionCharactersFromEntities)
{
    // In subset B entity 245 gives 100, FNC4, and in subset A 246 gives 101, FNC4; the next
    // character is read 128 higher, so 'a' becomes U+00E1. FNC1 (102) in first place changes the
    // identifier to ]C1 and adds nothing to the text.
    const struct {
        bool subsetA;
        const wchar_t* data;
        std::vector<int> values; // data values only
        const char* read;
        const char* symbologyId;
    } cases[] = {
        {false, L"&#247;AB", {102, 33, 34}, "AB", "]C1"},  {true, L"&#247;AB", {102, 33, 34}, "AB", "]C1"},
        {false, L"&#241;AB", {96, 33, 34}, "AB", "]C0"},   {false, L"&#242;AB", {97, 33, 34}, "AB", "]C0"},
        {false, L"&#245;a", {100, 65}, "\xc3\xa1", "]C0"}, {true, L"&#246;A", {101, 33}, "\xc3\x81", "]C0"},
    };
    for (const auto& c : cases) {
        wxString data = c.data, text;
        const wxString pattern = c.subsetA ? EncodeCode128A(data, text) : EncodeCode128B(data, text);
        std::vector<int> values = Code128Values(pattern);
        // Start, check and stop are cut off, leaving only the data values.
        EXPECT_EQ(std::vector<int>(values.begin() + 1, values.end() - 2), c.values) << Utf8(c.data);
        const ScanResult scan = Scan128(pattern);
        ASSERT_TRUE(scan.ok) << Utf8(c.data);
        EXPECT_EQ(scan.text, c.read);
        EXPECT_EQ(scan.symbologyId, c.symbologyId);
        EXPECT_EQ(data, c.data); // the entity stays in the data, so the next drawing builds it again
    }
}

TEST(Code128, WorkedExamples)
{
    wxString data = L"abc", text;
    wxString pattern = EncodeCode128B(data, text);
    // Check for "abc": 104 + 65 x 1 + 66 x 2 + 67 x 3 = 502, and 502 mod 103 = 90.
    EXPECT_EQ(Code128Values(pattern), (std::vector<int>{StartB, 65, 66, 67, 90, Stop}));
    EXPECT_EQ(Modules(pattern), 69);
    EXPECT_EQ(text, L"abc");

    data = L"abc";
    // Subset A has no lowercase letters, so all three are removed from the data; an empty symbol's
    // check is just its start mod 103, 103 mod 103 = 0.
    EXPECT_EQ(Code128Values(EncodeCode128A(data, text)), (std::vector<int>{StartA, 0, Stop}));
    EXPECT_EQ(data, L"");
    EXPECT_EQ(text, L"");

    data = L"";
    // Empty data gives checks of 104 mod 103 = 1 for B and 105 mod 103 = 2 for C.
    EXPECT_EQ(Code128Values(EncodeCode128B(data, text)), (std::vector<int>{StartB, 1, Stop}));
    EXPECT_EQ(Code128Values(EncodeCode128C(data, text)), (std::vector<int>{StartC, 2, Stop}));

    data = L"12-34";
    EncodeCode128C(data, text);
    EXPECT_EQ(data, L"1234");

    data = L"A&#9;B";
    // A tab is value 9 + 64 = 73 in subset A; subset B cannot hold it, so it is removed from the
    // data and the symbol keeps start, A, B, check and stop.
    EXPECT_EQ(Code128Values(EncodeCode128A(data, text))[2], 73);
    EXPECT_EQ(text, L"AB"); // the tab is encoded but shows nothing
    data = L"A&#9;B";
    EXPECT_EQ(Code128Values(EncodeCode128B(data, text)).size(), 5u);
    EXPECT_EQ(data, L"AB");

    data = L"A&#0;B&#252;";
    // &#0; and &#252; are both removed in subset B; 102 here is the check: 104 + 33 x 1 + 34 x 2 =
    // 205, and 205 mod 103 = 102.
    EXPECT_EQ(Code128Values(EncodeCode128B(data, text)), (std::vector<int>{StartB, 33, 34, 102, Stop}));
    EXPECT_EQ(data, L"AB");
}

// An odd number of digits gets a '0' in front; the text shows what the symbol holds, the data stays.
TEST(Code128C, OddDigitCountShowsThePaddedNumber)
{
    wxString data = L"12345", text;
    const wxString pattern = EncodeCode128C(data, text);
    // "12345" is built as the pairs 01, 23, 45, so the value after the start is 1.
    EXPECT_EQ(Code128Values(pattern)[1], 1);
    EXPECT_EQ(Code128Values(pattern)[3], 45);
    EXPECT_EQ(data, L"12345");
    EXPECT_EQ(text, L"012345");
    EXPECT_EQ(Scan128(pattern).text, "012345");

    data = L"123&#247;45678";
    const wxString withFnc1 = EncodeCode128C(data, text);
    // FNC1 splits the digits into runs padded separately: "123" to 0123 and "45678" to 045678.
    // Check: 105 + 1 + 46 + 306 + 16 + 280 + 468 = 1222, and 1222 mod 103 = 89. The reader returns
    // FNC1 inside the symbol as the group separator 0x1d.
    EXPECT_EQ(Code128Values(withFnc1), (std::vector<int>{StartC, 1, 23, 102, 4, 56, 78, 89, Stop}));
    EXPECT_EQ(text, L"0123045678");
    EXPECT_EQ(data, L"123&#247;45678");
    const ScanResult scan = Scan128(withFnc1);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.text, "0123\x1d"
                         "045678");
}

// Characters above 127 typed as themselves are never function characters, and start, shift and
// code-set characters are never taken from the data, typed or as entities.
TEST(Code128, OnlyEntitiesMakeFunctionCharacters)
{
    // Characters above 127 typed as themselves are dropped, as are entities for values the encoder
    // adds itself.
    const wxString literals = L"\u00f1\u00f2\u00f3\u00f4\u00f5\u00f6\u00f7\u00f8\u00f9\u00fa\u00fc\u00e9";
    const wxString notData = L"&#243;&#244;&#248;&#249;&#250;&#251;&#253;&#200;";
    for (auto encode : {EncodeCode128A, EncodeCode128B, EncodeCode128C}) {
        wxString data = L"12" + literals + notData + L"34", text;
        const wxString pattern = encode(data, text);
        EXPECT_EQ(data, L"1234");
        EXPECT_EQ(Scan128(pattern).text, "1234");
    }
    wxString data = L"A&#245;B", text; // Code B in subset A
    EXPECT_EQ(Code128Values(EncodeCode128A(data, text)).size(), 5u);
    EXPECT_EQ(data, L"AB");
    data = L"A&#246;B"; // Code A in subset B
    EXPECT_EQ(Code128Values(EncodeCode128B(data, text)).size(), 5u);
    EXPECT_EQ(data, L"AB");
    data = L"1&#245;2&#246;3"; // the code-set characters of subset C
    EncodeCode128C(data, text);
    EXPECT_EQ(data, L"123");
}

// What a build writes back into the data builds the same symbol again.
TEST(Code128, BuildingAgainGivesTheSameSymbol)
{
    // Rebuilding from the data a build wrote back must give the same pattern, data and text for
    // each encoder, including entities that stay in the data and ones that are removed.
    for (const wchar_t* typed : {L"&#247;AB&#241;\u00f7&#38;#65;&#300;x", L"a&#9;&#252;&#246;Z&&#"}) {
        for (auto encode : {EncodeCode128A, EncodeCode128B, EncodeCode128C}) {
            wxString data = typed, text;
            const wxString first = encode(data, text);
            const wxString firstData = data, firstText = text;
            EXPECT_EQ(encode(data, text), first) << Utf8(typed);
            EXPECT_EQ(data, firstData);
            EXPECT_EQ(text, firstText);
        }
    }
    wxString data = L"&#38;#65;", text;
    EncodeCode128B(data, text);
    // Entities are decoded once, so "&#38;#65;" shows as "&#65;" and not as "A".
    EXPECT_EQ(text, L"&#65;");
}

TEST(DecodeCharEntities, NumbersUpToThreeDigits)
{
    // At most three digits are read and the semicolon is optional: "&#0065;" reads 006, leaving
    // "5;". Above 255 the entity is left undecoded without its semicolon, and "&#" with no digits
    // becomes NUL.
    const struct {
        wxString in;
        wxString out;
    } cases[] = {
        {L"&#65;", L"A"},
        {L"&#65", L"A"},
        {L"&#065;", L"A"},
        {L"&#0065;", L"\x06"
                     L"5;"},
        {L"&#300;", L"&#300"},
        {L"&#;x", wxString(L"\0x", 2)},
        {L"&#y", wxString(L"\0y", 2)},
        {L"a&#", wxString(L"a\0", 2)},
        {L"&#38;#65;", L"&#65;"},
        {L"&#247;\u00f7", L"\u00f7\u00f7"},
        {L"plain", L"plain"},
    };
    for (const auto& c : cases) {
        const wxString in = c.in;
        EXPECT_EQ(DecodeCharEntities(in), c.out) << Utf8(c.in);
        // The input is left unchanged; the decoded string is returned.
        EXPECT_EQ(in, c.in);
    }
}

} // namespace
