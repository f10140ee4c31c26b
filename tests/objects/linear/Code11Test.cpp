#include <gtest/gtest.h>

#include "objects/linear/Code11.h"

namespace
{

// The six widths of each character in the pattern, start and stop included.
std::vector<wxString> Characters(const wxString& pattern)
{
    std::vector<wxString> chars;
    for (size_t i = 0; i < pattern.length(); i += 6)
        chars.push_back(pattern.Mid(i, 6));
    return chars;
}

TEST(Code11, WorkedExamples)
{
    wxString data = L"1", text;
    EXPECT_EQ(EncodeCode11(data, text), L"113311"
                                        L"311131"
                                        L"311131"
                                        L"113311");
    EXPECT_EQ(text, L"1");

    wxString typed = L"12A-3", t;
    EncodeCode11(typed, t);
    EXPECT_EQ(typed, L"12A-3");
    EXPECT_EQ(t, L"12-3");

    wxString empty, e;
    EXPECT_EQ(EncodeCode11(empty, e), L"113311"
                                      L"111131"
                                      L"113311"); // '*', C = '0', '*'
}

// C and K worked by hand: "123-45" has C = (5x1 + 4x2 + 10x3 + 3x4 + 2x5 + 1x6) mod 11 = 71 mod 11 = 5.
// "0123456789-" (11 characters): C = (10x1 + 9x2 + ... + 1x10 + 0x1) mod 11 = 220 mod 11 = 0, and
// K = (0x1 + 10x2 + 9x3 + ... + 3x9 + 2x1 + 1x2 + 0x3) mod 11 = 248 mod 11 = 6.
TEST(Code11, CheckCharacters)
{
    wxString data = L"123-45", text;
    std::vector<wxString> chars = Characters(EncodeCode11(data, text));
    ASSERT_EQ(chars.size(), 9u);
    EXPECT_EQ(chars[7], L"313111"); // '5'

    wxString ten = L"0123456789", t10;
    EXPECT_EQ(Characters(EncodeCode11(ten, t10)).size(), 13u); // C alone

    wxString eleven = L"0123456789-", t11;
    chars = Characters(EncodeCode11(eleven, t11));
    ASSERT_EQ(chars.size(), 15u);
    EXPECT_EQ(chars[12], L"111131"); // C = '0'
    EXPECT_EQ(chars[13], L"133111"); // K = '6'
}

} // namespace
