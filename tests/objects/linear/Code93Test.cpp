#include <gtest/gtest.h>

#include "LinearScan.h"
#include "objects/linear/Code93.h"

namespace
{

int ModuleCount(const wxString& pattern)
{
    int modules = 0;
    for (wxUniChar c : pattern)
        modules += static_cast<int>(c.GetValue()) - '0';
    return modules;
}

// Every ASCII character goes through the 43 plain characters or a shift and a letter, so together
// these use all 47 patterns; the reader checks C and K as well.
TEST(Code93, EveryAsciiCharacterScans)
{
    for (int code = 1; code <= 127; ++code) {
        wxString data = L"Q" + wxString(static_cast<wchar_t>(code)), text;
        const wxString pattern = EncodeCode93(data, text);
        const ScanResult scan = ScanWidths(pattern, HintsFor(ZXing::BarcodeFormat::Code93));
        ASSERT_TRUE(scan.ok) << "code " << code;
        EXPECT_EQ(scan.text, Utf8(data)) << "code " << code;
        EXPECT_EQ(ModuleCount(pattern), 9 * (static_cast<int>(text.length()) + 4) + 2);
    }
}

TEST(Code93, CheckCharactersAndConversion)
{
    wxString data = L"TEST93", text;
    const wxString pattern = EncodeCode93(data, text);
    EXPECT_EQ(text, L"TEST93");
    // C = '+' (41, pattern 113121) and K = '6' (6, pattern 121311) before the stop and termination bar.
    EXPECT_TRUE(pattern.EndsWith(L"113121121311"
                                 L"111141"
                                 L"11"));
    EXPECT_TRUE(pattern.StartsWith(L"111141"));

    const struct {
        const wchar_t* data;
        const wchar_t* text;
    } cases[] = {{L"ab", L"&A&B"}, {L"@", L"#V"}, {L"\x01", L"@A"}, {L"!*/$", L"^A^J/$"}, {L"\u00e9Z", L"Z"}};
    for (const auto& c : cases) {
        wxString d = c.data, t;
        EncodeCode93(d, t);
        EXPECT_EQ(t, c.text);
        EXPECT_EQ(d, c.data);
    }
}

TEST(Code93, EmptyDataStillMakesASymbol)
{
    wxString data, text = L"old";
    const wxString pattern = EncodeCode93(data, text);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(ModuleCount(pattern), 9 * 4 + 2);
}

} // namespace
