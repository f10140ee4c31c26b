/*
 * Tests the design model's undo history and the snapshots it stores, unit conversion of a design
 * with its table and history, and the wizard's replacement of column bindings. Further tests cover
 * table completeness and the picture mode of each state. Place pushes a snapshot before adding an
 * object, as an edit does, so each Undo goes back to the design before one placement. malloc.h
 * supplies mallinfo2, which one test uses to measure heap use.
 */
#include <malloc.h>

#include <gtest/gtest.h>

#include "app/logic/BindingUpdate.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/DesignModel.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/wizard/WizardBindings.h"
#include "objects/CPicture.h"
#include "objects/CTable.h"
#include "support/LayoutSettingsGuard.h"

namespace
{

std::unique_ptr<CBarcode> Barcode(const wxString& data)
{
    // Every test barcode sits at (1, 1) with Code 128, so only its data tells barcodes apart.
    return std::make_unique<CBarcode>(LabelPoint(1.0, 1.0), SYMBOLOGY_CODE128, data);
}

// The data of each barcode of the design, in order.
std::vector<wxString> Contents(const DesignObjects& design)
{
    std::vector<wxString> contents;
    // Objects that are not barcodes are skipped, so pictures leave no entry.
    for (const auto& object : design)
        if (auto barcode = dynamic_cast<const CBarcode*>(object.get()))
            contents.push_back(barcode->m_data);
    return contents;
}

using Names = std::vector<wxString>;

// A place: the snapshot before the edit, then the new object at the back.
void Place(DesignObjects& design, UndoStack& undo, UndoStack& redo, std::unique_ptr<CObject> object)
{
    // The snapshot is taken before the push, so Undo returns the design to the state before this
    // object.
    PushUndo(design, undo, redo);
    design.push_back(std::move(object));
}

std::unique_ptr<CStringMemoryPool> TextStore(int rows)
{
    auto store =
        std::make_unique<CStringMemoryPool>(static_cast<std::uint64_t>(rows) * 12 + 16, rows, UINT64_MAX);
    for (int row = 0; row < rows; ++row) {
        // Each row's string "R" + row number is appended with its zero byte, so row 2 holds "R2".
        const std::string value = "R" + std::to_string(row);
        store->Append(value.c_str(), value.size() + 1);
    }
    return store;
}

} // namespace

TEST(UndoHistoryTest, UndoAndRedoWalkThroughThePlacements)
{
    DesignObjects design;
    UndoStack undo, redo;
    Place(design, undo, redo, Barcode(wxT("A")));
    Place(design, undo, redo, Barcode(wxT("B")));

    // One Undo removes only B, and Redo brings it back at the end.
    EXPECT_TRUE(Undo(design, undo, redo));
    EXPECT_EQ(Contents(design), (Names{wxT("A")}));
    EXPECT_TRUE(Redo(design, undo, redo));
    EXPECT_EQ(Contents(design), (Names{wxT("A"), wxT("B")}));

    EXPECT_TRUE(Undo(design, undo, redo));
    EXPECT_TRUE(Undo(design, undo, redo));
    EXPECT_TRUE(design.empty());
    EXPECT_FALSE(Undo(design, undo, redo)); // nothing left: nothing changes
    EXPECT_TRUE(design.empty());
    // Both placements come back in order, and a third Redo finds nothing.
    EXPECT_TRUE(Redo(design, undo, redo));
    EXPECT_TRUE(Redo(design, undo, redo));
    EXPECT_EQ(Contents(design), (Names{wxT("A"), wxT("B")}));
    EXPECT_FALSE(Redo(design, undo, redo));
}

TEST(UndoHistoryTest, ANewEditAfterUndoDropsTheRedoStack)
{
    DesignObjects design;
    UndoStack undo, redo;
    Place(design, undo, redo, Barcode(wxT("A")));
    // Placing C after this Undo must clear the redo stack that held the placement of A.
    Undo(design, undo, redo);
    Place(design, undo, redo, Barcode(wxT("C")));
    EXPECT_TRUE(redo.empty());
    EXPECT_FALSE(Redo(design, undo, redo));
    EXPECT_EQ(Contents(design), (Names{wxT("C")}));
}

TEST(UndoHistoryTest, AMoveAfterTheLastSnapshotIsUndoneWithItsEditAndRedone)
{
    DesignObjects design;
    UndoStack undo, redo;
    Place(design, undo, redo, Barcode(wxT("A")));
    static_cast<CBarcode*>(design[0].get())->m_origin = LabelPoint(3.0, 2.0); // a drag takes no snapshot
    // The only snapshot is the empty design, so Undo empties it. Redo must bring back the design
    // as it stood at the Undo, move included, so x is 3, not 1.
    Undo(design, undo, redo);
    EXPECT_TRUE(design.empty());
    Redo(design, undo, redo);
    EXPECT_DOUBLE_EQ(static_cast<CBarcode*>(design[0].get())->m_origin.x, 3.0);
}

TEST(SnapshotTest, CopiesAreIndependentKeepTheSettingsAndAreIdle)
{
    DesignObjects design;
    auto barcode = Barcode(wxT("123456"));
    barcode->m_angle = 30.0;
    barcode->m_code128Subset = CODE128_C;
    barcode->m_state = STATE_SELECTED;
    design.push_back(std::move(barcode));
    auto picture = std::make_unique<CPicture>(LabelPoint(0.5, 0.25), 0.75, 0.5);
    picture->m_imagePath = wxT("/nowhere/logo.png");
    picture->m_bitmap = wxBitmap(4, 4);
    picture->m_angle = -12.0;
    design.push_back(std::move(picture));

    // The copies are new objects that keep their angle, Code 128 subset and image path but come
    // back idle and without a loaded bitmap.
    const DesignObjects snapshot = SnapshotObjects(design);
    ASSERT_EQ(snapshot.size(), 2u);
    auto copy = dynamic_cast<const CBarcode*>(snapshot[0].get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, design[0].get());
    EXPECT_DOUBLE_EQ(copy->m_angle, 30.0);
    EXPECT_EQ(copy->m_code128Subset, CODE128_C);
    EXPECT_EQ(copy->m_state, STATE_IDLE);
    auto pictureCopy = dynamic_cast<const CPicture*>(snapshot[1].get());
    ASSERT_NE(pictureCopy, nullptr);
    EXPECT_EQ(pictureCopy->m_imagePath, wxT("/nowhere/logo.png"));
    EXPECT_DOUBLE_EQ(pictureCopy->m_width, 0.75);
    EXPECT_DOUBLE_EQ(pictureCopy->m_position.x, 0.5);
    EXPECT_DOUBLE_EQ(pictureCopy->m_angle, -12.0);
    EXPECT_FALSE(pictureCopy->m_bitmap.IsOk()); // a snapshot holds no image

    // Changing the original after the snapshot leaves the copy's data as it was.
    static_cast<CBarcode*>(design[0].get())->m_data = wxT("changed");
    EXPECT_EQ(copy->m_data, wxT("123456"));

    // Kept through a round of Undo and Redo as well.
    UndoStack undo, redo;
    // After Undo, Redo and Undo, the design is the pushed snapshot again, with its settings kept.
    PushUndo(design, undo, redo);
    design.clear();
    Undo(design, undo, redo);
    Redo(design, undo, redo);
    Undo(design, undo, redo);
    ASSERT_EQ(design.size(), 2u);
    EXPECT_DOUBLE_EQ(design[0]->m_angle, 30.0);
    EXPECT_EQ(static_cast<CBarcode*>(design[0].get())->m_code128Subset, CODE128_C);
}

TEST(SnapshotTest, BoundObjectsShareTheLoadedValuesAndKeepTheirFormula)
{
    DataBoundStores stores;
    stores.push_back(TextStore(3));
    stores.push_back(nullptr);
    auto bound = MakeBarcodeWithDataSource(LabelPoint(1.0, 1.0), std::move(stores));
    bound->m_formula = wxT("[Code]-[Gone]");
    DesignObjects design;
    design.push_back(std::move(bound));

    const DesignObjects snapshot = SnapshotObjects(design);
    auto original = static_cast<CBarcodeWithDataSource*>(design[0].get());
    auto copy = dynamic_cast<const CBarcodeWithDataSource*>(snapshot[0].get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_formula, wxT("[Code]-[Gone]"));
    // A missing store stays null in the copy, while a loaded one becomes a new pool object that
    // shares its values with the original's.
    ASSERT_EQ(copy->m_pools.size(), 2u);
    EXPECT_EQ(copy->m_pools[1], nullptr);
    EXPECT_NE(copy->m_pools[0].get(), original->m_pools[0].get());
    EXPECT_TRUE(copy->m_pools[0]->SharesValuesWith(*original->m_pools[0]));

    original->m_pools.clear(); // the copy outlives the stores it was taken from
    // The value TextStore wrote as "R2" is still read through the copy.
    EXPECT_EQ(copy->m_pools[0]->GetStrings(2, 1)[0], wxT("R2"));
}

// Undo memory follows the design, not the data: 100 placements on a design bound to 100,000 rows cost
// about what they cost on 10 rows.
TEST(SnapshotTest, UndoMemoryDoesNotGrowWithTheBoundRows)
{
    // Measures heap growth over 100 placements on a design whose barcode is bound to `rows` text
    // rows; mallinfo2().uordblks is the number of allocated heap bytes in use.
    auto undoCost = [](int rows) {
        DataBoundStores stores;
        stores.push_back(TextStore(rows));
        DesignObjects design;
        design.push_back(MakeBarcodeWithDataSource(LabelPoint(1.0, 1.0), std::move(stores)));
        UndoStack undo, redo;
        const size_t before = mallinfo2().uordblks;
        for (int k = 0; k < 100; ++k)
            Place(design, undo, redo, std::make_unique<CPicture>(LabelPoint(0.1 * k, 0.0)));
        return static_cast<double>(mallinfo2().uordblks - before);
    };
    const double small = undoCost(10);
    const double large = undoCost(100000);
    // The large case may exceed the small one by 20 % plus 256 KiB of slack. Snapshots that each
    // copied 100,000 rows, a hundred times over, would go far beyond that.
    EXPECT_LT(large, small * 1.2 + 256 * 1024) << "10 rows: " << small << " bytes, 100,000 rows: " << large;
}

TEST(UnitConversionTest, DesignTableAndSnapshotsFollowTheUnit)
{
    DesignObjects design;
    design.push_back(Barcode(wxT("A")));
    auto picture = std::make_unique<CPicture>(LabelPoint(0.5, 2.0), 1.0, 0.5);
    design.push_back(std::move(picture));
    UndoStack undo, redo;
    PushUndo(design, undo, redo);
    auto table = MakeDefaultTable();
    table->m_lines1.push_back(std::make_unique<CLine>(LabelPoint(1.0, 0.0), LabelPoint(1.0, 2.0)));

    // With false, inches become millimetres: 1 becomes 25.4, the barcode's 0.8 height becomes
    // 20.32, and the table line's end at 2 becomes 50.8.
    ConvertModelUnits(design, table.get(), undo, redo, false);
    auto barcode = static_cast<CBarcode*>(design[0].get());
    EXPECT_DOUBLE_EQ(barcode->m_origin.x, 25.4);
    EXPECT_DOUBLE_EQ(barcode->m_origin.y, 25.4);
    EXPECT_DOUBLE_EQ(barcode->m_width, 25.4);
    EXPECT_DOUBLE_EQ(barcode->m_height, 20.32);
    auto placed = static_cast<CPicture*>(design[1].get());
    EXPECT_DOUBLE_EQ(placed->m_position.y, 50.8);
    EXPECT_DOUBLE_EQ(placed->m_height, 12.7);
    EXPECT_DOUBLE_EQ(table->m_lines1[0]->m_end.y, 50.8);

    // The snapshot taken in inches comes back in millimetres.
    design.clear();
    // Snapshots on the undo stack are converted as well, so the one pushed in inches comes back in
    // millimetres.
    Undo(design, undo, redo);
    ASSERT_EQ(design.size(), 2u);
    EXPECT_DOUBLE_EQ(static_cast<CBarcode*>(design[0].get())->m_origin.x, 25.4);
    EXPECT_DOUBLE_EQ(static_cast<CPicture*>(design[1].get())->m_width, 25.4);

    // With true the conversion goes back, and EXPECT_NEAR allows for rounding when dividing by
    // 25.4.
    ConvertModelUnits(design, table.get(), undo, redo, true);
    EXPECT_NEAR(static_cast<CBarcode*>(design[0].get())->m_height, 0.8, 1e-12);
    EXPECT_NEAR(table->m_lines1[0]->m_end.y, 2.0, 1e-12);
    ASSERT_EQ(redo.size(), 1u); // the redo snapshot (the empty design) converts too, trivially
}

TEST(BindingUpdateTest, CancelledWizardKeepsTheLoadedBindingsAndRecordCount)
{
    LayoutSettingsGuard guard;
    std::vector<ColumnBinding> bindings;
    bindings.emplace_back(0, wxT("Code"), COLUMN_TEXT);
    bindings[0].bSelected = true;
    bindings[0].pPool = TextStore(5);
    nTotalRecords = 5;

    bool startedEmpty = false;
    // The callback gets an empty list to fill and changes the global record count. On cancel, both
    // the old bindings, pool included, and the count 5 must come back despite the callback's 99.
    const int cancelled = ReplaceBindingsThroughWizard(bindings, [&](std::vector<ColumnBinding>& fresh) {
        startedEmpty = fresh.empty();
        fresh.emplace_back(0, wxT("Half"), COLUMN_TEXT); // a step ran, then the user closed the wizard
        nTotalRecords = 99;
        return static_cast<int>(wxID_CANCEL);
    });
    EXPECT_EQ(cancelled, wxID_CANCEL);
    EXPECT_TRUE(startedEmpty);
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].strColumnName, wxT("Code"));
    ASSERT_NE(bindings[0].pPool, nullptr);
    EXPECT_EQ(nTotalRecords, 5);

    // A callback that returns DBWIZARD_FIELDS_LOADED has its list and record count replace the old
    // ones.
    ReplaceBindingsThroughWizard(bindings, [](std::vector<ColumnBinding>& fresh) {
        fresh.emplace_back(0, wxT("City"), COLUMN_TEXT);
        nTotalRecords = 7;
        return DBWIZARD_FIELDS_LOADED;
    });
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].strColumnName, wxT("City"));
    EXPECT_EQ(nTotalRecords, 7);
}

TEST(DesignDrawingTest, TableNeedsTwoLinesEachWayAndPicturesBrightenByState)
{
    auto table = MakeDefaultTable();
    // A null table is never complete.
    EXPECT_FALSE(IsTableComplete(nullptr));
    table->m_lines1.push_back(std::make_unique<CLine>(LabelPoint(0.0, 0.0), LabelPoint(0.0, 1.0)));
    table->m_lines1.push_back(std::make_unique<CLine>(LabelPoint(1.0, 0.0), LabelPoint(1.0, 1.0)));
    table->m_lines2.push_back(std::make_unique<CLine>(LabelPoint(0.0, 0.0), LabelPoint(1.0, 0.0)));
    EXPECT_FALSE(IsTableComplete(table.get())); // 2 vertical, 1 horizontal
    table->m_lines2.push_back(std::make_unique<CLine>(LabelPoint(0.0, 1.0), LabelPoint(1.0, 1.0)));
    EXPECT_TRUE(IsTableComplete(table.get()));

    // Pairs of state and expected picture mode: 0 for idle and line dragging, 2 for selected, and
    // 1 for hover, moving, scaling and rotating.
    const std::pair<int, int> modes[] = {{STATE_IDLE, 0},        {STATE_HOVER, 1},   {STATE_SELECTED, 2},
                                         {STATE_MOVING, 1},      {STATE_SCALING, 1}, {STATE_ROTATING, 1},
                                         {STATE_LINE_DRAGGED, 0}};
    for (const auto& [state, mode] : modes)
        EXPECT_EQ(PictureModeOfState(state), mode) << "state " << state;
}
