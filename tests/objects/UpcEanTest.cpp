// Digit normalisation, check digits, layout and add-on rules of the UPC/EAN symbol classes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <wx/log.h>

#include "objects/CBookland.h"
#include "objects/CEan13.h"
#include "objects/CEan8.h"
#include "objects/CUpca.h"
#include "objects/CUpce.h"

namespace
{

// Collects error messages while it is the active log target.
class ErrorCapture : public wxLog
{
  public:
    // Installs itself as the active log target and keeps the target it replaced; the destructor
    // puts that one back, so captures must end in the reverse order they began.
    ErrorCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorCapture() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> m_errors;

  protected:
    // Only error records are kept, so a test can assert that nothing failed while warnings and
    // informational messages still pass.
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Error)
            m_errors.push_back(message);
    }

  private:
    wxLog* m_previous;
};

// True when every character is '0' or '1'; an empty pattern also passes, since find_first_not_of
// then returns npos.
bool OnlyModules(const wxString& pattern)
{
    return pattern.find_first_not_of("01") == wxString::npos;
}

TEST(UpcEan, PatternsHaveTheLengthOfTheirClassAndAreStable)
{
    struct Case {
        std::unique_ptr<CUEB> symbol;
        size_t modules;
    };
    // UPC-A, EAN-13 and Bookland are 115 = 10 + 95 + 10 and EAN-8 is 87 = 10 + 67 + 10, with ten
    // quiet modules at each end; UPC-E is 51 = 3 + 42 + 6 with none, as LayoutOfTheModules shows.
    Case cases[5] = {{std::make_unique<CUpca>("03600029145"), 115},
                     {std::make_unique<CUpce>("425261"), 51},
                     {std::make_unique<CEan13>("400638133393"), 115},
                     {std::make_unique<CEan8>("9638507"), 87},
                     {std::make_unique<CBookland>("0306406152"), 115}};
    for (Case& c : cases) {
        const wxString pattern = c.symbol->GetModulePattern();
        EXPECT_EQ(pattern.length(), c.modules);
        EXPECT_EQ(c.symbol->m_symbolModules, static_cast<double>(c.modules));
        EXPECT_TRUE(OnlyModules(pattern)) << pattern;
        // A second call must give the same pattern, so building may not depend on state left
        // behind by the first call.
        EXPECT_EQ(c.symbol->GetModulePattern(), pattern);
    }
}

// Worked for UPC-A "03600029145": the digits in odd places sum to 0+6+0+2+1+5 = 14, times 3 gives
// 42; the even places give 3+0+0+9+4 = 16; 58 leaves 8, so the check is 10 - 8 = 2. The ten-digit
// input is padded to "03600029140" and gives 7; the twelve-digit input is cut to eleven digits and
// gives 2 again.
TEST(UpcEan, CheckDigits)
{
    const struct {
        std::unique_ptr<CUEB> symbol;
        wchar_t check;
    } cases[] = {
        {std::make_unique<CUpca>("03600029145"), '2'},      {std::make_unique<CUpca>("0360002914"), '7'},
        {std::make_unique<CUpca>("036000291459"), '2'},     {std::make_unique<CEan13>("400638133393"), '1'},
        {std::make_unique<CBookland>("978030640615"), '7'}, {std::make_unique<CEan8>("9638507"), '4'},
        {std::make_unique<CUpce>("425261"), '4'},           {std::make_unique<CUpce>("123450"), '5'},
        {std::make_unique<CUpce>("123456"), '5'},           {std::make_unique<CUpce>("123433"), '7'},
        {std::make_unique<CUpce>("123444"), '6'},
    };
    for (const auto& c : cases) {
        c.symbol->ComputeCheckDigit();
        EXPECT_EQ(c.symbol->m_checkDigit, c.check) << c.symbol->m_group1 << c.symbol->m_group2;
    }
}

// The last digit chooses the zero suppression: 0 to 2 give the first two digits, that digit, four
// zeros and the next three ("425261" to 0 42 1 0000 526); 3 gives three digits and five zeros; 4
// gives four digits and five zeros; 5 to 9 give five digits, four zeros and the digit itself.
TEST(UpcEan, UpcEExpandsByZeroSuppression)
{
    EXPECT_EQ(CUpce::ExpandToUpcA("425261"), "04210000526");
    EXPECT_EQ(CUpce::ExpandToUpcA("123450"), "01200000345");
    EXPECT_EQ(CUpce::ExpandToUpcA("123433"), "01230000043");
    EXPECT_EQ(CUpce::ExpandToUpcA("123444"), "01234000004");
    EXPECT_EQ(CUpce::ExpandToUpcA("123456"), "01234500006");
}

// Characters other than digits are dropped, short input is padded with zeros at the end, long
// input is cut, and an ISBN gets the 978 prefix before it is split into groups.
TEST(UpcEan, DigitsAreCompletedAndCut)
{
    CUpca upcA("0360002914");
    EXPECT_EQ(upcA.m_group1 + "|" + upcA.m_group2 + "|" + upcA.m_group3, "0|36000|29140");
    CEan13 ean13("40-0638 1333 93");
    EXPECT_EQ(ean13.m_group1 + "|" + ean13.m_group2 + "|" + ean13.m_group3, "40|06381|33393");
    CEan8 ean8("");
    EXPECT_EQ(ean8.m_group4, "0000000");
    CUpce upcE("1234567");
    EXPECT_EQ(upcE.m_body, "123456");
    CBookland book("030640615");
    EXPECT_EQ(book.m_group1 + "|" + book.m_group2 + "|" + book.m_group3, "978|0306|40615");
}

// A typed check digit is discarded and computed again, whether it is right (1) or wrong (8); a
// full Bookland number and its ISBN-10 give the same bars.
TEST(UpcEan, TypedCheckDigitsAreIgnored)
{
    EXPECT_EQ(CEan13("4006381333931").GetModulePattern(), CEan13("400638133393").GetModulePattern());
    EXPECT_EQ(CEan13("4006381333938").GetModulePattern(), CEan13("400638133393").GetModulePattern());
    EXPECT_EQ(CEan8("96385074").GetModulePattern(), CEan8("9638507").GetModulePattern());
    EXPECT_EQ(CBookland("9780306406157").GetModulePattern(), CBookland("0306406152").GetModulePattern());
}

// With first digit 0 the left half is drawn entirely in set A, which is exactly the layout of
// UPC-A.
TEST(UpcEan, Ean13WithLeadingZeroHasTheBarsOfUpcA)
{
    EXPECT_EQ(CEan13("003600029145").GetModulePattern(), CUpca("03600029145").GetModulePattern());
}

TEST(UpcEan, EmptyUpcEBodyDrawsSixZeros)
{
    // The body stays empty, so what the user typed is kept, but the bars are those of six zeros.
    CUpce empty("");
    EXPECT_TRUE(empty.m_body.empty());
    EXPECT_EQ(empty.GetModulePattern(), CUpce("000000").GetModulePattern());
}

TEST(UpcEan, LayoutOfTheModules)
{
    // UPC-A offsets: the start guard is at 10 after the quiet zone, digit one at 13, the centre
    // guard at 13 + 6 x 7 = 55, the last right digit (check 2, set C) at 60 + 5 x 7 = 95 and the
    // end guard at 102.
    const wxString upcA = CUpca("03600029145").GetModulePattern();
    EXPECT_EQ(upcA.substr(0, 10), "0000000000");
    EXPECT_EQ(upcA.substr(10, 3), "101");
    EXPECT_EQ(upcA.substr(13, 7), EanPatternsA[0]);
    EXPECT_EQ(upcA.substr(55, 5), "01010");
    EXPECT_EQ(upcA.substr(95, 7), EanPatternsC[2]);
    EXPECT_EQ(upcA.substr(102, 3), "101");
    // For EAN-8, four left digits put the centre guard at 13 + 4 x 7 = 41, and the check digit 4
    // sits at 46 + 3 x 7 = 67.
    const wxString ean8 = CEan8("9638507").GetModulePattern();
    EXPECT_EQ(ean8.substr(13, 7), EanPatternsA[9]);
    EXPECT_EQ(ean8.substr(41, 5), "01010");
    EXPECT_EQ(ean8.substr(67, 7), EanPatternsC[4]);
    // UPC-E has no quiet zone: start guard at 0, six digits end at 3 + 6 x 7 = 45, where its
    // six-module end guard begins.
    const wxString upcE = CUpce("425261").GetModulePattern();
    EXPECT_EQ(upcE.substr(0, 3), "101");
    EXPECT_EQ(upcE.substr(45), "010101");
}

// The add-on is normalised in place on the barcode it belongs to. Characters other than digits are
// dropped first, so every add-on has all of its modules.
TEST(UpcEan, AddOnsAreNormalisedInPlace)
{
    // One or two digits are padded to two and drawn in 20 modules (4 + 7 + 2 + 7); three or more
    // are padded or cut to five and drawn in 47 (4 + 5 x 7 + 4 x 2); nothing left means no
    // modules. Normalising must never log an error, and a second call on the stored value must
    // repeat the pattern.
    const struct {
        const char* typed;
        const char* stored;
        size_t modules;
    } cases[] = {{"", "", 0},
                 {"5", "50", 20},
                 {"12", "12", 20},
                 {"123", "12300", 47},
                 {"1234", "12340", 47},
                 {"52495", "52495", 47},
                 {"1234567", "12345", 47},
                 {"A5", "50", 20},
                 {"1-2", "12", 20},
                 {"$12.99", "12990", 47},
                 {"ABC", "", 0},
                 {"9 7 8 0 1 2", "97801", 47}};
    for (const auto& c : cases) {
        ErrorCapture log;
        CBarcode barcode;
        barcode.m_supplement = c.typed;
        const wxString pattern = CUEB::GetSupplementPattern(barcode);
        EXPECT_EQ(barcode.m_supplement, c.stored) << c.typed;
        EXPECT_EQ(pattern.length(), c.modules) << c.typed;
        EXPECT_TRUE(OnlyModules(pattern)) << c.typed;
        EXPECT_TRUE(log.m_errors.empty()) << c.typed;
        EXPECT_EQ(CUEB::GetSupplementPattern(barcode), pattern) << c.typed;
    }
}

// Two-digit sets follow the value mod 4: 12 leaves 0 (A, A), 13 leaves 1 (A, B). For "52495", 3 x
// (5+4+5) + 9 x (2+9) = 141 gives the digit 1, which selects B A B A A.
TEST(UpcEan, AddOnSets)
{
    CBarcode barcode;
    barcode.m_supplement = "12";
    EXPECT_EQ(CUEB::GetSupplementPattern(barcode),
              wxString("1011") + EanPatternsA[1] + "01" + EanPatternsA[2]);
    barcode.m_supplement = "13";
    EXPECT_EQ(CUEB::GetSupplementPattern(barcode),
              wxString("1011") + EanPatternsA[1] + "01" + EanPatternsB[3]);
    barcode.m_supplement = "52495";
    EXPECT_EQ(CUEB::GetSupplementPattern(barcode), wxString("1011") + EanPatternsB[5] + "01" +
                                                       EanPatternsA[2] + "01" + EanPatternsB[4] + "01" +
                                                       EanPatternsA[9] + "01" + EanPatternsA[5]);
}

TEST(UpcEan, ModulePatternSetsTheAddOnPattern)
{
    // The add-on pattern stays empty until GetModulePattern runs; that call also rewrites
    // m_supplement in its normalised form.
    CEan13 symbol("400638133393");
    EXPECT_TRUE(symbol.m_supplementPattern.empty());
    symbol.m_supplement = "5";
    symbol.GetModulePattern();
    EXPECT_EQ(symbol.m_supplement, "50");
    EXPECT_EQ(symbol.m_supplementPattern.length(), 20u);
}

TEST(UpcEan, InvalidDigitIsLoggedAndGivesNoModules)
{
    ErrorCapture log;
    // One bad character rejects the whole string instead of skipping that digit, and exactly one
    // error is logged.
    EXPECT_EQ(CUEB::ConvertToDigitPatterns("1A2", EanPatternsA), "");
    ASSERT_EQ(log.m_errors.size(), 1u);
    EXPECT_EQ(log.m_errors[0], "Invalid character 'A' in supplement");
    EXPECT_EQ(CUEB::ConvertToDigitPatterns("09", EanPatternsC), wxString(EanPatternsC[0]) + EanPatternsC[9]);
}

TEST(UpcEan, FilterDigitsKeepsAsciiDigitsInOrder)
{
    // Only ASCII 0 to 9 are kept: the Arabic-Indic digit and the superscript two are dropped along
    // with the letters and punctuation.
    EXPECT_EQ(FilterDigits(L"a1 2-3\x0663\x00B2x4"), "1234");
}

} // namespace
