// Every UPC/EAN symbol, digit set and parity table proven by a reader: each pattern is drawn as a
// linear symbol and decoded with zxing-cpp, which also checks the check digits.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objects/CBookland.h"
#include "objects/CEan13.h"
#include "objects/CEan8.h"
#include "objects/CUpca.h"
#include "objects/CUpce.h"
#include "support/Scan.h"

namespace
{

using ZXing::BarcodeFormat;

// Draws the main pattern without its quiet zones and, when there is one, the add-on 9 modules after
// the last bar, then decodes it (requiring the add-on when there is one).
ScanResult Scan(CUEB& symbol, ZXing::BarcodeFormats formats)
{
    wxString modules = symbol.GetModulePattern();
    modules.erase(0, modules.find_first_not_of('0'));
    modules.erase(modules.find_last_not_of('0') + 1);
    const bool withAddOn = !symbol.m_supplementPattern.empty();
    if (withAddOn)
        modules += wxString('0', 9) + symbol.m_supplementPattern;
    return Decode(RasteriseLinear(ElementsFromModules(modules.ToStdWstring())), formats, true, withAddOn);
}

std::string Repeat(int digit, size_t count)
{
    return std::string(count, static_cast<char>('0' + digit));
}

std::string Text(const wxString& s)
{
    return s.ToStdString();
}

// Each first digit selects its own parity of the left half; repeating one digit puts it into set C and
// into every set its first digit's parity uses, so the hundred symbols use every entry of A, B and C.
TEST(UpcEanScan, Ean13EveryFirstDigitWithEveryDigit)
{
    for (int first = 0; first <= 9; ++first)
        for (int digit = 0; digit <= 9; ++digit) {
            const std::string data = std::to_string(first) + Repeat(digit, 11);
            CEan13 symbol(data);
            const ScanResult scan = Scan(symbol, BarcodeFormat::EAN13);
            ASSERT_TRUE(scan.ok) << data;
            EXPECT_EQ(scan.text, data + char(symbol.m_checkDigit)) << data;
        }
}

TEST(UpcEanScan, Ean8EveryDigit)
{
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string data = Repeat(digit, 7);
        CEan8 symbol(data);
        const ScanResult scan = Scan(symbol, BarcodeFormat::EAN8);
        ASSERT_TRUE(scan.ok) << data;
        EXPECT_EQ(scan.text, data + char(symbol.m_checkDigit));
    }
    CEan8 typed("96385074");
    EXPECT_EQ(Scan(typed, BarcodeFormat::EAN8).text, "96385074");
}

TEST(UpcEanScan, UpcA)
{
    const struct {
        const char* data;
        const char* read;
    } cases[] = {{"03600029145", "036000291452"},
                 {"0360002914", "036000291407"},
                 {"036000291459", "036000291452"},
                 {"123456789012", "123456789012"},
                 {"9876543210", "987654321005"}};
    for (const auto& c : cases) {
        CUpca symbol(c.data);
        const ScanResult scan = Scan(symbol, BarcodeFormat::UPCA);
        ASSERT_TRUE(scan.ok) << c.data;
        EXPECT_EQ(scan.text, c.read) << c.data;
    }
}

// The body's parity tells the reader the check digit: bodies for each of the ten check digits prove the
// parity table, bodies of one repeated digit prove every digit in sets A and B, and the last digits 0
// to 9 go through every zero-suppression rule.
TEST(UpcEanScan, UpcEEveryCheckDigitAndEveryDigit)
{
    std::vector<std::string> bodies;
    for (int digit = 0; digit <= 9; ++digit)
        bodies.push_back(Repeat(digit, 6));
    bool checkSeen[10] = {};
    for (int tail = 0; tail < 100; ++tail) {
        const std::string body = "1234" + std::to_string(tail / 10) + std::to_string(tail % 10);
        CUpce symbol(body);
        symbol.ComputeCheckDigit();
        if (!checkSeen[symbol.m_checkDigit - '0']) {
            checkSeen[symbol.m_checkDigit - '0'] = true;
            bodies.push_back(body);
        }
    }
    ASSERT_EQ(bodies.size(), 20u);
    for (const std::string& body : bodies) {
        CUpce symbol(body);
        const ScanResult scan = Scan(symbol, BarcodeFormat::UPCE);
        ASSERT_TRUE(scan.ok) << body;
        EXPECT_EQ(scan.text, "0" + body + char(symbol.m_checkDigit)) << body;
    }
}

TEST(UpcEanScan, BooklandFromIsbn)
{
    for (const char* isbn : {"0306406152", "ISBN 0-306-40615-2", "030640615", "9780306406157"}) {
        CBookland symbol(isbn);
        const ScanResult scan = Scan(symbol, BarcodeFormat::EAN13);
        ASSERT_TRUE(scan.ok) << isbn;
        EXPECT_EQ(scan.text, "9780306406157") << isbn;
        EXPECT_EQ(Text(symbol.m_fullNumber), "9780306406157") << isbn;
    }
}

// "dd" covers every digit and, with 00 to 03, every value mod 4; "ddddd" has the checksum 7d mod 10, so
// the ten of them use every EAN-5 parity string and put each digit into both sets.
TEST(UpcEanScan, AddOnsEveryParityAndDigit)
{
    std::vector<std::string> addOns = {"00", "01", "02", "03", "12", "13"};
    for (int digit = 0; digit <= 9; ++digit) {
        addOns.push_back(Repeat(digit, 2));
        addOns.push_back(Repeat(digit, 5));
    }
    addOns.push_back("52495");
    for (const std::string& addOn : addOns) {
        CEan13 symbol("590123412345");
        symbol.m_supplement = addOn;
        const ScanResult scan = Scan(symbol, BarcodeFormat::EAN13);
        ASSERT_TRUE(scan.ok) << addOn;
        EXPECT_EQ(scan.text, "5901234123457 " + addOn) << addOn;
    }
}

TEST(UpcEanScan, AddOnsOnEverySymbol)
{
    const struct {
        std::unique_ptr<CUEB> symbol;
        const char* addOn;
        BarcodeFormat format;
        const char* read;
    } cases[] = {
        {std::make_unique<CUpca>("03600029145"), "12", BarcodeFormat::UPCA, "036000291452 12"},
        {std::make_unique<CUpce>("425261"), "52495", BarcodeFormat::UPCE, "04252614 52495"},
        {std::make_unique<CEan8>("9638507"), "5", BarcodeFormat::EAN8, "96385074 50"},
        {std::make_unique<CBookland>("0306406152"), "51995", BarcodeFormat::EAN13, "9780306406157 51995"},
    };
    for (const auto& c : cases) {
        c.symbol->m_supplement = c.addOn;
        EXPECT_EQ(Scan(*c.symbol, c.format).text, c.read);
    }
}

} // namespace
