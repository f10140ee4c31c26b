#include <gtest/gtest.h>

#include "objects/linear/MSI.h"

namespace
{

wxChar CheckDigitOf(const wxString& digits)
{
    static const wxString patterns[] = {L"12121212", L"12121221", L"12122112", L"12122121", L"12211212",
                                        L"12211221", L"12212112", L"12212121", L"21121212", L"21121221"};
    wxString data = digits, text;
    const wxString pattern = EncodeMSI(data, text);
    const wxString check = pattern.Mid(pattern.length() - 3 - 8, 8);
    for (int d = 0; d <= 9; ++d)
        if (patterns[d] == check)
            return static_cast<wxChar>(L'0' + d);
    return L'?';
}

TEST(MSI, PatternOfDigitsAndFrame)
{
    wxString data = L"1x2y34", text;
    EXPECT_EQ(EncodeMSI(data, text), L"21"
                                     L"12121221"
                                     L"12122112"
                                     L"12122121"
                                     L"12211212"
                                     L"12211212"
                                     L"121");
    EXPECT_EQ(data, L"1234");
    EXPECT_EQ(text, L"1234");
}

// Worked by hand: odd positions from the right read left to right, doubled, digits added to the rest.
TEST(MSI, CheckDigit)
{
    EXPECT_EQ(CheckDigitOf(L"1234"), L'4'); // 24 x 2 = 48: 4 + 8 + 1 + 3 = 16
    EXPECT_EQ(CheckDigitOf(L""), L'0');
    EXPECT_EQ(CheckDigitOf(L"80523"), L'4'); // 853 x 2 = 1706: 1 + 7 + 0 + 6 + 0 + 2 = 16
    // 30 digits: 246802468024680 x 2 = 493604936049360, digit sum 66, plus 75 from the even positions.
    EXPECT_EQ(CheckDigitOf(L"123456789012345678901234567890"), L'9');
}

} // namespace
