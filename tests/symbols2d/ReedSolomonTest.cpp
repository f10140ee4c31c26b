/*
 * Tests the ReedSolomon encoder. InitGaloisField builds the field from a polynomial, InitCode
 * builds the generator for a check count and first root, and Encode or EncodeInts writes the check
 * symbols. The tests call them in that order. EvaluateCodeword recomputes the codeword polynomial
 * from the antilog table alone, so the encoder's result is checked by separate arithmetic.
 */
#include <gtest/gtest.h>

#include <vector>

#include "symbols2d/ReedSolomon.h"

namespace
{

// Evaluates the message followed by its check symbols (first check = checks[n - 1]) at alpha^e in
// GF(2^m): a codeword of the code is zero at every root of the generator.
int EvaluateCodeword(const ReedSolomon& rs, const std::vector<int>& data, const std::vector<int>& checks,
                     int e)
{
    const std::vector<int>& antilog = rs.GetAntilogTable();
    const int mask = rs.GetFieldMask();
    // Inverts the antilog table into logs. log[0] stays 0 but is never read, because multiply
    // tests for zero first.
    std::vector<int> log(mask + 1, 0);
    for (int j = 0; j < mask; ++j)
        log[antilog[j]] = j;
    auto multiply = [&](int a, int b) { return a == 0 || b == 0 ? 0 : antilog[(log[a] + log[b]) % mask]; };
    // Reduces e into 0..mask-1 so any exponent indexes the table; e = -1 with mask 255 gives 254.
    const int x = antilog[((e % mask) + mask) % mask];

    int value = 0; // Horner, highest power first
    for (int d : data)
        value = multiply(value, x) ^ d;
    // Checks are fed from the last index down, because checks[n - 1] holds the highest-power
    // check.
    for (int k = static_cast<int>(checks.size()) - 1; k >= 0; --k)
        value = multiply(value, x) ^ checks[k];
    return value;
}

} // namespace

TEST(ReedSolomonTest, BuildsTheFieldOfThePolynomial)
{
    ReedSolomon qr;
    ASSERT_TRUE(qr.InitGaloisField(285));
    EXPECT_EQ(qr.GetFieldMask(), 255);
    const std::vector<int> start(qr.GetAntilogTable().begin(), qr.GetAntilogTable().begin() + 10);
    // Doubling 128 gives 256, which XOR 285 reduces to 29; doubling again gives 58.
    EXPECT_EQ(start, (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128, 29, 58}));

    ReedSolomon mode;
    // The polynomial 19 has degree 4, so the field has 16 elements and 15 nonzero powers.
    ASSERT_TRUE(mode.InitGaloisField(19));
    EXPECT_EQ(mode.GetFieldMask(), 15);
    EXPECT_EQ(mode.GetAntilogTable().size(), 15u);

    ReedSolomon tooWide;
    EXPECT_FALSE(tooWide.InitGaloisField(0));
}

TEST(ReedSolomonTest, GeneratorOfOneCheckSymbolHasTheFirstRoot)
{
    ReedSolomon rootZero;
    rootZero.InitGaloisField(285);
    ASSERT_TRUE(rootZero.InitCode(1, 0));
    // One check symbol gives the generator x + alpha^firstRoot, listed constant first. So alpha^0
    // = 1 gives {1, 1}, and alpha^1 = 2 gives {2, 1}.
    EXPECT_EQ(rootZero.GetGenerator(), (std::vector<int>{1, 1}));

    ReedSolomon rootOne;
    rootOne.InitGaloisField(301);
    ASSERT_TRUE(rootOne.InitCode(1, 1));
    EXPECT_EQ(rootOne.GetGenerator(), (std::vector<int>{2, 1}));
}

TEST(ReedSolomonTest, RefusesAnEmptyCodeAndThenEncodesNothing)
{
    ReedSolomon rs;
    rs.InitGaloisField(285);
    EXPECT_FALSE(rs.InitCode(0, 0));
    EXPECT_FALSE(rs.InitCode(-3, 0));

    const unsigned char data[3] = {1, 2, 3};
    unsigned char checks[4] = {7, 7, 7, 7};
    // After the refused InitCode, Encode writes nothing, so the 7s stay.
    rs.Encode(3, data, checks);
    EXPECT_EQ(std::vector<unsigned char>(checks, checks + 4), std::vector<unsigned char>(4, 7));

    ReedSolomon noField;
    // InitCode also fails when no field has been built.
    EXPECT_FALSE(noField.InitCode(4, 0));
}

TEST(ReedSolomonTest, AllZeroDataGivesAllZeroChecks)
{
    ReedSolomon rs;
    rs.InitGaloisField(301);
    rs.InitCode(5, 1);
    const unsigned char data[8] = {};
    unsigned char checks[5] = {9, 9, 9, 9, 9};
    // The code is linear, so zero data gives zero checks, which overwrite the 9s.
    rs.Encode(8, data, checks);
    EXPECT_EQ(std::vector<unsigned char>(checks, checks + 5), std::vector<unsigned char>(5, 0));
}

// The message and its reversed check symbols form a codeword: zero at every root of the generator.
TEST(ReedSolomonTest, ChecksMakeACodewordOfEveryField)
{
    struct Case {
        int polynomial, checkCount, firstRoot;
    };
    // These cover fields of 256 elements (285, 301), 64 (67), 1024 (1033), 4096 (4201) and 16
    // (19).
    for (const Case& c : {Case{285, 10, 0}, Case{301, 7, 1}, Case{67, 6, 1}, Case{1033, 12, 1},
                          Case{4201, 9, 1}, Case{19, 5, 1}}) {
        SCOPED_TRACE(c.polynomial);
        ReedSolomon rs;
        ASSERT_TRUE(rs.InitGaloisField(c.polynomial));
        ASSERT_TRUE(rs.InitCode(c.checkCount, c.firstRoot));
        std::vector<int> data;
        for (int i = 0; i < 20; ++i)
            data.push_back((i * 37 + 11) & rs.GetFieldMask());
        std::vector<int> checks(c.checkCount);
        rs.EncodeInts(static_cast<int>(data.size()), data.data(), checks.data());
        for (int e = c.firstRoot; e < c.firstRoot + c.checkCount; ++e)
            EXPECT_EQ(EvaluateCodeword(rs, data, checks, e), 0) << "root " << e;
        // The power one past the last root must give a nonzero value for this data.
        EXPECT_NE(EvaluateCodeword(rs, data, checks, c.firstRoot + c.checkCount), 0);
    }
}

TEST(ReedSolomonTest, ByteAndIntEncodingAgree)
{
    ReedSolomon rs;
    rs.InitGaloisField(285);
    rs.InitCode(16, 0);
    std::vector<unsigned char> bytes;
    std::vector<int> ints;
    for (int i = 0; i < 40; ++i) {
        // Values wrap to a byte, so i = 39 gives 1134, which is stored as 110.
        bytes.push_back(static_cast<unsigned char>(i * 29 + 3));
        ints.push_back(bytes.back());
    }
    std::vector<unsigned char> byteChecks(16);
    std::vector<int> intChecks(16);
    rs.Encode(40, bytes.data(), byteChecks.data());
    rs.EncodeInts(40, ints.data(), intChecks.data());
    EXPECT_EQ(std::vector<int>(byteChecks.begin(), byteChecks.end()), intChecks);
}

TEST(ReedSolomonTest, DeleteFreesAndClearsTheHolder)
{
    ReedSolomon* rs = new ReedSolomon();
    rs->InitGaloisField(285);
    // DeleteReedSolomon takes the address of the holder so it can null the pointer after freeing.
    DeleteReedSolomon(&rs);
    EXPECT_EQ(rs, nullptr);
    DeleteReedSolomon(&rs); // a second call finds nothing to free
    EXPECT_EQ(rs, nullptr);
}
