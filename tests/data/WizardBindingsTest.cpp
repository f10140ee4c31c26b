/*
 * Tests that MakeChosenStores gives each chosen binding a store of its column's kind and leaves
 * unchosen ones without a store, and that DropChosenStores clears only the listed indices. Each
 * test builds fresh bindings from ListedColumns, so no state carries between them. When one store
 * cannot be made, every binding must end unselected and storeless, with the failing column named.
 */
#include <gtest/gtest.h>

#include "data/stores/CBlobMemoryPool.h"
#include "data/stores/CStringMemoryPool.h"
#include "data/wizard/WizardBindings.h"

namespace
{
// Three columns of the kinds a query lists: text, binary and integer.
std::vector<ColumnBinding> ListedColumns()
{
    std::vector<ColumnBinding> bindings;
    bindings.emplace_back(0, wxT("name"), COLUMN_TEXT);
    bindings.emplace_back(1, wxT("pic"), COLUMN_BINARY);
    bindings.emplace_back(2, wxT("qty"), COLUMN_INTEGER);
    return bindings;
}

// Turns a brace list of indices into the wxVector<long long> that MakeChosenStores and
// DropChosenStores take.
wxVector<long long> Chosen(std::initializer_list<long long> indices)
{
    wxVector<long long> chosen;
    for (long long index : indices)
        chosen.push_back(index);
    return chosen;
}
} // namespace

TEST(WizardBindingsTest, ChosenColumnsGetAStoreOfTheirKindAndTheOthersNone)
{
    std::vector<ColumnBinding> bindings = ListedColumns();
    wxString column, reason;
    ASSERT_TRUE(MakeChosenStores(bindings, Chosen({0, 1}), 3, column, reason));
    EXPECT_TRUE(bindings[0].bSelected);
    EXPECT_NE(dynamic_cast<CStringMemoryPool*>(bindings[0].pPool.get()), nullptr);
    EXPECT_TRUE(bindings[1].bSelected);
    EXPECT_NE(dynamic_cast<CBlobMemoryPool*>(bindings[1].pPool.get()), nullptr);
    EXPECT_FALSE(bindings[2].bSelected);
    EXPECT_FALSE(bindings[2].pPool);
    EXPECT_EQ(FirstBindingWithDroppedValues(bindings), nullptr);

    // Dropping index 0 alone must leave binding 1 chosen.
    DropChosenStores(bindings, Chosen({0}));
    EXPECT_FALSE(bindings[0].bSelected);
    EXPECT_FALSE(bindings[0].pPool);
    EXPECT_TRUE(bindings[1].bSelected);
}

// A store that cannot be made leaves no chosen binding with a store, and says which column failed.
TEST(WizardBindingsTest, StoreThatCannotBeMadeLeavesNoneOfTheChosenStores)
{
    std::vector<ColumnBinding> bindings = ListedColumns();
    // A value size of 1 << 60 bytes makes the "pic" store impossible to make, so the call fails
    // there even though "name" comes first.
    bindings[1].nValueBytes = std::uint64_t(1) << 60; // as if the pictures took 1 EiB
    wxString column, reason;
    EXPECT_FALSE(MakeChosenStores(bindings, Chosen({0, 1, 2}), 3, column, reason));
    EXPECT_EQ(column, wxT("pic"));
    EXPECT_FALSE(reason.empty());
    // "name" precedes "pic", so any store made for it before the failure must have been released
    // as well.
    for (const ColumnBinding& b : bindings) {
        EXPECT_FALSE(b.bSelected);
        EXPECT_FALSE(b.pPool);
    }
}
