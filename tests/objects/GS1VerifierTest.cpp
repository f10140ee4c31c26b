/*
 * Checks VerifyGS1, which turns bracketed GS1 element text into its reduced form, and the
 * GS1AIRules table it looks AIs up in. In the passing cases the reduced string is compared and the
 * message must stay as it was. In the failing cases the error code and message are compared and
 * the reduced string must stay as it was. The table tests check the shape of the whole table, with
 * each AI unique and two to four digits long, then check single rules through FindGS1AIRule.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "objects/GS1AITable.h"
#include "objects/GS1Verifier.h"

namespace
{

// Fixed-length data of the sizes that AIs 01, 402 and 00 take in these cases; Digits17 after (00)
// is one digit short and fails with code 14.
const wxString Digits14 = "09501101530003";
const wxString Digits17 = "37612345000001002";
const wxString Digits18 = "376123450000010022";

struct PassCase {
    const char* name;
    wxString text;
    wxString reduced;
};

class GS1Passes : public testing::TestWithParam<PassCase>
{
};

TEST_P(GS1Passes, ReducesTheElementString)
{
    const PassCase& c = GetParam();
    // The preset values show that success replaces the reduced string and leaves the message as it
    // was.
    wxString reduced = "old", message = "untouched";
    EXPECT_EQ(VerifyGS1(c.text, reduced, message), GS1_OK);
    EXPECT_EQ(reduced, c.reduced);
    EXPECT_EQ(message, "untouched");
}

// A bracket stays in the reduced string only where a variable-length element is followed by
// another AI, so (21)A1(22)77 gives 21A1(2277. After a fixed-length element, such as 00 with its
// 18 digits, or after the last element, the next AI follows with no bracket. Text before the first
// bracket passes through unchanged, and an empty variable element such as (10) is accepted.
INSTANTIATE_TEST_SUITE_P(
    Valid, GS1Passes,
    testing::Values(PassCase{"Empty", "", ""}, PassCase{"NoBrackets", "ABC 123", "ABC 123"},
                    PassCase{"EmptyVariable", "(10)", "10"},
                    PassCase{"TextBeforeFirstAI", "X(01)" + Digits14, "X01" + Digits14},
                    PassCase{"SeparatorAfterVariable", "(21)A1(22)77", "21A1(2277"},
                    PassCase{"NoSeparatorAfterFixed", "(00)" + Digits18 + "(21)A1", "00" + Digits18 + "21A1"},
                    PassCase{"FixedThreeDigitAI", "(402)" + Digits17 + "(21)A", "402" + Digits17 + "21A"},
                    PassCase{"ThreeElements", "(01)" + Digits14 + "(10)AB-12(17)251231",
                             "01" + Digits14 + "10AB-12(17251231"},
                    PassCase{"LastVariableHasNoSeparator", "(17)251231(10)B",
                             "17251231"
                             "10B"},
                    PassCase{"FourDigitFixedThenVariable", "(3940)1234(8200)http://x",
                             "39401234"
                             "8200http://x"},
                    PassCase{"MinimumLengthMet", "(253)1234567890123", "2531234567890123"},
                    PassCase{"AnyCharactersInVariable", "(91)a b-c%", "91a b-c%"}),
    [](const testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    wxString text;
    int code;
    wxString message;
};

class GS1Fails : public testing::TestWithParam<FailCase>
{
};

TEST_P(GS1Fails, ReportsTheFirstFault)
{
    const FailCase& c = GetParam();
    // Failure must leave the reduced string as it was; the message starts empty, so the equality
    // check shows the exact text set.
    wxString reduced = "untouched", message;
    EXPECT_EQ(VerifyGS1(c.text, reduced, message), c.code);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(reduced, "untouched");
}

// Each kind of fault has its own code, from 10 to 19. BracketPassComesFirst shows that brackets
// are checked over the whole text before any AI is looked up: the unknown 05 would give 19, but
// the later (1) gives 10. SecondElementFails shows that elements are checked in order. In
// LengthCountsUtf16Units, 19 letters and one four-byte UTF-8 character (two UTF-16 units) fail
// just like the 21 letters of VariableTooLong.
INSTANTIATE_TEST_SUITE_P(
    Invalid, GS1Fails,
    testing::Values(
        FailCase{"AITooShort", "(1)5", 10, "Invalid AI in input data (AI too short)"},
        FailCase{"EmptyBrackets", "()5", 10, "Invalid AI in input data (AI too short)"},
        FailCase{"AITooLong", "(12345)6", 11, "Invalid AI in input data (AI too long)"},
        FailCase{"Nested", "((01)1", 12, "Found nested brackets in input data"},
        FailCase{"LoneClose", ")", 13, "Malformed AI in input data (brackets don't match)"},
        FailCase{"CloseInData", "(10)A)B", 13, "Malformed AI in input data (brackets don't match)"},
        FailCase{"Unclosed", "(01", 13, "Malformed AI in input data (brackets don't match)"},
        FailCase{"EmptyFixed", "(01)", 14, "Invalid data length for AI 01"},
        FailCase{"EmptyFixedBeforeNext", "(01)(10)ABC", 14, "Invalid data length for AI 01"},
        FailCase{"FixedTooShort", "(00)" + Digits17, 14, "Invalid data length for AI 00"},
        FailCase{"FixedCharacters", "(8010)ABC", 14, "Invalid data length for AI 8010"},
        FailCase{"LetterInAI", "(0A)1", 15, "Invalid AI in input data (non-numeric characters in AI)"},
        FailCase{"VariableTooLong", "(10)ABCDEFGHIJKLMNOPQRSTU", 16, "Data length exceeds maximum for AI 10"},
        FailCase{"VariableTooShort", "(253)123456789012", 17, "Data length too short for AI 253"},
        FailCase{"LetterInDigits", "(00)" + Digits17 + "A", 18, "AI 00 must contain digits only"},
        FailCase{"LetterInVariableDigits", "(22)12A", 18, "AI 22 must contain digits only"},
        FailCase{"LengthCountsUtf16Units",
                 "(10)" + wxString('A', 19) + wxString::FromUTF8("\xF0\x9F\x98\x80"), 16,
                 "Data length exceeds maximum for AI 10"},
        FailCase{"OtherScriptDigit", wxString::FromUTF8("(22)1\xD9\xA3"), 18,
                 "AI 22 must contain digits only"},
        FailCase{"UnknownAI", "(05)1", 19, "Invalid AI value 05"},
        FailCase{"LeadingZeroAI", "(001)1", 19, "Invalid AI value 001"},
        FailCase{"WeightLastDigitSix", "(3106)123456", 19, "Invalid AI value 3106"},
        FailCase{"SecondElementFails", "(10)A(17)1234", 14, "Invalid data length for AI 17"},
        FailCase{"BracketPassComesFirst", "(05)1(1)", 10, "Invalid AI in input data (AI too short)"}),
    [](const testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

TEST(GS1AIRules, HoldEachAIOnceWithTheExpectedSpread)
{
    // Each AI may appear only once; byLength is indexed directly by AI length, so only slots 2 to
    // 4 are used.
    std::set<std::wstring> seen;
    int byLength[5] = {};
    for (const GS1AIRule& rule : GS1AIRules) {
        ASSERT_NE(rule.ai, nullptr);
        const std::wstring ai(rule.ai);
        EXPECT_TRUE(seen.insert(ai).second) << "twice: " << wxString(ai);
        // These asserts stop the loop before an out-of-range length could index past the end of
        // byLength.
        ASSERT_GE(ai.size(), 2u);
        ASSERT_LE(ai.size(), 4u);
        ++byLength[ai.size()];
        // A fixed-length rule carries no minimum, and each rule's minimum is no greater than its
        // maximum.
        if (rule.fixedLength) {
            EXPECT_EQ(rule.minLength, 0) << wxString(ai);
        }
        EXPECT_LE(rule.minLength, rule.maxLength) << wxString(ai);
    }
    // These counts pin the size of the table: 25 two-digit, 37 three-digit and 536 four-digit AIs,
    // 598 in all.
    EXPECT_EQ(byLength[2], 25);
    EXPECT_EQ(byLength[3], 37);
    EXPECT_EQ(byLength[4], 536);
}

// Rules where the table departs from its neighbours; each is checked through the verifier.
struct RuleCase {
    const char* ai;
    int maxLength;
    bool fixedLength;
    int minLength;
    bool digitsOnly;
};

TEST(GS1AIRules, KeepTheirDepartures)
{
    // Each row gives the AI, then maxLength, fixedLength, minLength and digitsOnly, in the order
    // RuleCase declares them. For example, 8010 is fixed at 30 characters of any kind, and 255
    // takes 13 to 25 digits.
    const RuleCase cases[] = {
        {"22", 29, false, 0, true},     {"242", 6, false, 0, true},    {"255", 25, false, 13, true},
        {"240", 30, false, 0, false},   {"7003", 10, false, 0, true},  {"7009", 10, false, 0, true},
        {"8010", 30, true, 0, false},   {"8012", 20, true, 0, false},  {"8110", 70, false, 0, false},
        {"8114", 4, true, 0, true},     {"3944", 4, true, 0, true},    {"719", 20, false, 0, false},
        {"3379", 6, true, 0, true},     {"3579", 6, true, 0, true},    {"3699", 6, true, 0, true},
        {"3265", 6, true, 0, true},     {"3913", 18, false, 3, true},  {"3933", 18, false, 3, true},
        {"421", 12, false, 3, false},   {"7039", 30, false, 3, false}, {"423", 15, false, 3, true},
        {"8003", 30, false, 14, false}, {"20", 2, true, 0, true},      {"8017", 18, true, 0, true},
    };
    for (const RuleCase& c : cases) {
        // FindGS1AIRule takes the AI as wide characters and returns nullptr for an AI that is not
        // in the table.
        const GS1AIRule* rule = FindGS1AIRule(wxString(c.ai).wc_str());
        ASSERT_NE(rule, nullptr) << c.ai;
        EXPECT_EQ(rule->maxLength, c.maxLength) << c.ai;
        EXPECT_EQ(rule->fixedLength, c.fixedLength) << c.ai;
        EXPECT_EQ(rule->minLength, c.minLength) << c.ai;
        EXPECT_EQ(rule->digitsOnly, c.digitsOnly) << c.ai;
    }
    // AIs just past the ends of ranges that are in the table must not be found, such as 7040 after
    // 7039 and 8115 after 8114.
    for (const char* missing : {"14", "3106", "3166", "3380", "3580", "3700", "3945", "8115", "720", "7040"})
        EXPECT_EQ(FindGS1AIRule(wxString(missing).wc_str()), nullptr) << missing;
}

} // namespace
