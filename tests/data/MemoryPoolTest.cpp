/*
 * Tests the column value stores: a text store and a binary store, both used through the
 * CMemoryPool interface. Each store is built with a capacity, an expected value count and the
 * memory available, then filled with Append and read back as strings with GetStrings. The tests
 * cover growth and refusal against available memory, reading a range of records, strict UTF-8
 * decoding of text, Base64 for binary values, the allocation report and clones that outlive their
 * source.
 */
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

#include "DataTestSupport.h"
#include "data/stores/CBlobMemoryPool.h"
#include "data/stores/CStringMemoryPool.h"
#include "platform/AvailableMemory.h"

namespace
{
// Passed as the available memory, so the memory check never refuses a capacity or a growth.
constexpr std::uint64_t Plenty = UINT64_MAX;

// Copies the array into a vector, so EXPECT_EQ can compare and print whole sequences.
std::vector<wxString> Strings(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}
} // namespace

// A value that does not fit makes the store grow: no value is ever dropped while memory is to be had.
TEST(MemoryPoolTest, ValueThatDoesNotFitMakesTheStoreGrow)
{
    const std::string bytes(60, 'x');
    // 60 + 40 bytes fill a capacity of 100 exactly, so the capacity must not change.
    CBlobMemoryPool exact(100, 2, Plenty);
    exact.Append(bytes.data(), 60);
    exact.Append(bytes.data(), 40);
    EXPECT_EQ(exact.GetValueCount(), 2u);
    EXPECT_EQ(exact.GetCapacity(), 100u);

    // A capacity of 10 against 100 values of about 131 bytes each forces many growths in a row.
    CStringMemoryPool grown(10, 100, Plenty);
    std::vector<wxString> expected;
    for (int i = 0; i < 100; ++i) {
        const std::string value = std::string(128, static_cast<char>('a' + i % 26)) + std::to_string(i);
        // Text values are appended with their terminating NUL, so "abc" costs 4 bytes.
        grown.Append(value.c_str(), value.size() + 1);
        expected.push_back(wxString::FromUTF8(value));
    }
    EXPECT_FALSE(grown.HasDroppedValues());
    // A count of 0 reads from the start record to the last one.
    EXPECT_EQ(Strings(grown.GetStrings(0, 0)), expected);
    EXPECT_GE(grown.GetCapacity(), grown.GetUsed());
    // The clone must hold all 100 grown values, not just the first capacity's worth.
    EXPECT_EQ(Strings(grown.Clone()->GetStrings(99, 1)), std::vector<wxString>{expected[99]});
}

// Growing takes the same memory check as a new store: refused, the value and every later one are left
// out (so records keep their rows), and the store says so.
TEST(MemoryPoolTest, RefusedGrowthDropsTheRestAndSaysSo)
{
    CStringMemoryPool store(10, 4, 20);
    store.Append("abc", 4);
    // "abc" takes 4 bytes and this value 12, so 16 are used; the store grows to exactly that.
    store.Append("grows to 16", 12); // needs 16 bytes, below the 20 available
    EXPECT_FALSE(store.HasDroppedValues());
    EXPECT_EQ(store.GetCapacity(), 16u);
    // This needs 16 + 9 = 25 bytes, past the 20 available, so the growth is refused and the value
    // is dropped.
    store.Append("too long", 9);
    store.Append("d", 2); // would fit, but is row 3's value
    EXPECT_TRUE(store.HasDroppedValues());
    EXPECT_EQ(Strings(store.GetStrings(0, 0)), (std::vector<wxString>{wxT("abc"), wxT("grows to 16")}));
    // Row 2 was dropped, so reading it gives nothing rather than a later value.
    EXPECT_TRUE(store.GetStrings(2, 1).empty());
}

struct RangeCase {
    std::uint64_t start, count;
    std::vector<wxString> expected;
};

TEST(MemoryPoolTest, GetStringsReturnsTheHeldRecordsOfTheRange)
{
    const auto store = MakeTextStore({wxT("r0"), wxT("r1"), wxT("r2"), wxT("r3"), wxT("r4")});
    // A count past the end is clipped, a start at or past the five records gives nothing, and a
    // count of UINT64_MAX must not overflow when added to the start.
    const RangeCase cases[] = {
        {0, 0, {wxT("r0"), wxT("r1"), wxT("r2"), wxT("r3"), wxT("r4")}},
        {2, 0, {wxT("r2"), wxT("r3"), wxT("r4")}},
        {3, 10, {wxT("r3"), wxT("r4")}},
        {1, 2, {wxT("r1"), wxT("r2")}},
        {4, 1, {wxT("r4")}},
        {5, 1, {}},
        {7, 0, {}},
        {6, UINT64_MAX, {}},
        {2, UINT64_MAX, {wxT("r2"), wxT("r3"), wxT("r4")}},
    };
    for (const RangeCase& c : cases)
        EXPECT_EQ(Strings(store->GetStrings(c.start, c.count)), c.expected) << c.start << ", " << c.count;
}

TEST(MemoryPoolTest, TextValuesDecodeStrictlyAsUtf8)
{
    // Bytes that are not valid UTF-8 read back as an empty string, not as a partly decoded one.
    CStringMemoryPool store(100, 3, Plenty);
    store.Append("", 1);
    store.Append("\xff\xfe ok", 6);
    const char accented[] = "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac";
    store.Append(accented, sizeof accented);
    const wxArrayString values = store.GetStrings(0, 0);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], wxString());
    EXPECT_EQ(values[1], wxString());
    EXPECT_EQ(values[2], wxString::FromUTF8(accented));
}

TEST(MemoryPoolTest, BinaryValuesReadAsPaddedBase64)
{
    CBlobMemoryPool store(100, 4, Plenty);
    store.Append("\x01", 1);
    store.Append("\x01\x02", 2);
    store.Append("\x01\x02\x03", 3);
    store.Append(nullptr, 0);
    store.Append("\xff", 1); // after the empty value: still record 4
    EXPECT_EQ(Strings(store.GetStrings(0, 0)),
              (std::vector<wxString>{wxT("AQ=="), wxT("AQI="), wxT("AQID"), wxT(""), wxT("/w==")}));
}

struct MemoryCase {
    std::uint64_t capacity, available;
    const char* message;
};

TEST(MemoryPoolTest, CapacityNotBelowTheAvailableMemoryOrUnallocatableThrows)
{
    // A capacity equal to the memory available is refused; 2^60 passes that check but fails the
    // allocation itself.
    const MemoryCase cases[] = {
        {1000, 1000, "Not enough available memory for allocation."},
        {1001, 1000, "Not enough available memory for allocation."},
        {std::uint64_t(1) << 60, Plenty, "Memory allocation failed!"},
        {Plenty - 1, Plenty, "Memory allocation failed!"},
    };
    for (const MemoryCase& c : cases) {
        try {
            CStringMemoryPool store(c.capacity, 1, c.available);
            ADD_FAILURE() << "no error for capacity " << c.capacity;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.message) << c.capacity;
        }
    }
    // One byte below the available memory is accepted.
    EXPECT_NO_THROW(CStringMemoryPool(999, 1, 1000));
}

TEST(MemoryPoolTest, AllocationIsReportedInWholeMegabytes)
{
    // The report divides by 1048576 and truncates, so 1048575 bytes shows as 0 MB.
    for (const auto& [capacity, report] : {std::pair<std::uint64_t, const char*>{1048575, "0 MB"},
                                           std::pair<std::uint64_t, const char*>{1048576, "1 MB"}}) {
        testing::internal::CaptureStdout();
        CBlobMemoryPool store(capacity, 1, Plenty);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("Memory pool of ") + report + " allocated successfully.\n");
    }
}

TEST(MemoryPoolTest, CloneKeepsClassCapacityAndValuesAfterTheSourceIsGone)
{
    auto text = MakeTextStore({wxT("Ann"), wxT("Lee")});
    auto blob = std::make_unique<CBlobMemoryPool>(64, 1, Plenty);
    blob->Append("\x01\x02\x03", 3);

    std::unique_ptr<CMemoryPool> textClone = text->Clone();
    std::unique_ptr<CMemoryPool> blobClone = blob->Clone();
    // The capacity is read before the source is destroyed, so the clone's copy can be checked
    // against it.
    const std::uint64_t capacity = text->GetCapacity();
    text.reset();
    blob.reset();

    // Clone keeps the dynamic type, not just the base interface.
    ASSERT_NE(dynamic_cast<CStringMemoryPool*>(textClone.get()), nullptr);
    ASSERT_NE(dynamic_cast<CBlobMemoryPool*>(blobClone.get()), nullptr);
    EXPECT_EQ(textClone->GetCapacity(), capacity);
    EXPECT_EQ(textClone->GetRecordCount(), 2);
    EXPECT_EQ(Strings(textClone->GetStrings(0, 0)), (std::vector<wxString>{wxT("Ann"), wxT("Lee")}));
    EXPECT_EQ(Strings(blobClone->GetStrings(0, 0)), std::vector<wxString>{wxT("AQID")});
}

TEST(MemoryPoolTest, SystemReportsSomeAvailableMemory)
{
    EXPECT_GT(AvailablePhysicalMemory(), 1024u * 1024u);
    // Without an available-memory argument the store does its own check, and 1 KB must pass it.
    EXPECT_NO_THROW(CStringMemoryPool(1024, 1));
}
