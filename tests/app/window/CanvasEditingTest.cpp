#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <sqlite3.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "PanelTestHost.h"
#include "app/logic/HitTest.h"
#include "app/window/CanvasEvents.h"
#include "app/window/SettingsDialogDriver.h"
#include "data/DataTestSupport.h"
#include "data/DatabaseType.h"
#include "data/bound/CTTFWithDatasource.h"
#include "dialogs/DBWizardDlg.h"
#include "objects/CBarcode.h"
#include "objects/CPicture.h"
#include "objects/CTruetypeFont.h"
#include "objects/LayoutSettings.h"
#include "support/EventLoop.h"

namespace
{

// Dark pixels in a rectangle of label units on a label-view paint.
int DarkPixels(const wxImage& image, double x, double y, double w, double h)
{
    const wxPoint from = PixelOf(x, y);
    const wxPoint to = PixelOf(x + w, y + h);
    int dark = 0;
    for (int py = std::max(from.y, 0); py < std::min(to.y, image.GetHeight()); ++py)
        for (int px = std::max(from.x, 0); px < std::min(to.x, image.GetWidth()); ++px)
            dark += (image.GetRed(px, py) + image.GetGreen(px, py) + image.GetBlue(px, py)) / 3 < 100;
    return dark;
}

std::unique_ptr<CBarcode> Code128At(double x, double y, double width, double height)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(x, y), SYMBOLOGY_CODE128, wxT("QS-1234"));
    barcode->m_width = width;
    barcode->SetHeight(height);
    return barcode;
}

// Counts the paints of a window, which paints as before.
class PaintCounter : public wxEvtHandler
{
  public:
    explicit PaintCounter(wxWindow* window) : m_window(window)
    {
        Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        window->PushEventHandler(this);
    }
    ~PaintCounter() override { m_window->RemoveEventHandler(this); }
    int paints = 0;

  private:
    wxWindow* m_window;
};

using CanvasEditingTest = CanvasTest;

} // namespace

TEST_F(CanvasEditingTest, EachPlacingToolPlacesAtThePressReturnsToSelectAndUndoes)
{
    BuildIn(true);
    struct Case {
        void (wxCorvinaFrame::*choose)();
        int tool;
        const char* name;
    };
    const Case cases[] = {{&wxCorvinaFrame::SelectImageTool, TOOL_PLACE_PICTURE, "picture"},
                          {&wxCorvinaFrame::SelectTextTool, TOOL_PLACE_TEXT, "text"},
                          {&wxCorvinaFrame::SelectBarcodeTool, TOOL_PLACE_BARCODE, "barcode"}};
    const wxPoint selectMarker(3, 20); // beside the select tool
    const wxImage empty = Paint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (m_frame->*c.choose)();
        EXPECT_EQ(m_frame->m_toolMode, c.tool);
        EXPECT_NE(m_frame->m_toolArrow->GetPosition(), selectMarker);
        const size_t before = m_frame->m_objects.size();
        Press(PixelOf(0.5, 0.25 + before * 0.5));
        Release(PixelOf(0.5, 0.25 + before * 0.5));
        ASSERT_EQ(m_frame->m_objects.size(), before + 1);
        EXPECT_EQ(m_frame->m_toolMode, TOOL_SELECT);
        EXPECT_EQ(m_frame->m_toolArrow->GetPosition(), selectMarker);
        EXPECT_EQ(m_frame->m_undoStack.size(), before + 1);
        CObject& placed = *m_frame->m_objects.back();
        const LabelPoint corner =
            c.tool == TOOL_PLACE_BARCODE ? static_cast<CBarcode&>(placed).m_origin : placed.m_position;
        EXPECT_NEAR(corner.x, 0.5, 1.0 / dScreenPixelsPerUnit);
        EXPECT_NEAR(corner.y, 0.25 + before * 0.5, 1.0 / dScreenPixelsPerUnit);
    }
    EXPECT_NE(dynamic_cast<CPicture*>(m_frame->m_objects[0].get()), nullptr);
    EXPECT_EQ(static_cast<CTruetypeFont&>(*m_frame->m_objects[1]).m_text, wxT("quick brown fox"));
    EXPECT_EQ(static_cast<CBarcode&>(*m_frame->m_objects[2]).m_data, wxT("ABCD1234"));
    // The barcode's bars show on the next paint where it was placed.
    EXPECT_GT(DarkPixels(Paint(), 0.5, 1.25, 1.0, 0.5), DarkPixels(empty, 0.5, 1.25, 1.0, 0.5) + 100);

    for (int k = 0; k < 3; ++k)
        Command(ID_UNDO);
    EXPECT_TRUE(m_frame->m_objects.empty());
}

// A picture and then a text placed, then Undo and Redo: the picture that the undo copies bring back is
// painted pixel for pixel as it was placed, in the label view and in the first cell of the sheet view,
// and a press on it takes it.
TEST_F(CanvasEditingTest, UndoAndRedoPaintThePictureAsItWasPlaced)
{
    BuildIn(true);
    for (const bool labelView : {true, false}) {
        SCOPED_TRACE(labelView ? "label view" : "sheet view");
        LayOut(labelView);
        const LabelPoint cell = labelView ? LabelPoint(0, 0) : LabelCellOrigin(0, 0);
        auto at = [&cell](double x, double y) { return PixelOf(cell.x + x, cell.y + y); };
        // The picture's pixels on a paint.
        auto pictureOn = [&](const wxImage& paint) {
            const wxPoint from = at(0.25, 0.25);
            const wxPoint to = at(0.75, 0.75);
            return paint.GetSubImage(wxRect(from, wxSize(to.x - from.x, to.y - from.y)));
        };
        auto same = [](const wxImage& a, const wxImage& b) {
            return a.GetSize() == b.GetSize() &&
                   std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
        };
        const wxImage empty = pictureOn(Paint());
        m_frame->SelectImageTool();
        Press(at(0.25, 0.25));
        Release(at(0.25, 0.25));
        m_frame->SelectTextTool();
        Press(at(0.25, 1.25));
        Release(at(0.25, 1.25));
        ASSERT_EQ(m_frame->m_objects.size(), 2u);
        const wxImage placed = pictureOn(Paint());
        ASSERT_FALSE(same(placed, empty));

        Command(ID_UNDO);
        ASSERT_EQ(m_frame->m_objects.size(), 1u);
        EXPECT_TRUE(same(pictureOn(Paint()), placed));
        Command(ID_REDO);
        ASSERT_EQ(m_frame->m_objects.size(), 2u);
        EXPECT_TRUE(same(pictureOn(Paint()), placed));
        Move(at(0.5, 0.5));
        Press(at(0.5, 0.5));
        Release(at(0.5, 0.5));
        EXPECT_EQ(m_frame->m_selectedIndex, 0);

        m_frame->EmptyPropertyPanel();
        m_frame->m_objects.clear();
        m_frame->m_undoStack.clear();
        m_frame->m_redoStack.clear();
        m_frame->m_selectedIndex = -1;
    }
}

// New objects are as large on the label in millimetres as in inches: the barcode and the picture of
// the placing tools, a barcode placed from a data field and one made by "Change to barcode", and the box
// a data-bound text's panel shows; a barcode shows its bars within its rectangle.
TEST_F(CanvasEditingTest, NewObjectsHaveTheSameSizeInEitherUnit)
{
    BuildIn(true);
    m_frame->m_columnBindings.emplace_back(0, wxT("SKU"), COLUMN_TEXT);
    m_frame->m_columnBindings.back().pPool = MakeTextStore({wxT("12-34")});
    m_frame->m_pendingFieldIndex = 0;
    const wxPoint press = PixelOf(0.1, 0.1);
    auto placeWith = [this, press](int tool) {
        m_frame->m_toolMode = tool;
        Press(press);
        Release(press);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        double width; // inches
        double height;
    };
    const Case cases[] = {
        {"barcode tool", [&] { placeWith(TOOL_PLACE_BARCODE); }, 1.0, 0.8},
        {"image tool", [&] { placeWith(TOOL_PLACE_PICTURE); }, 0.5, 0.5},
        {"data-bound barcode", [&] { placeWith(TOOL_PLACE_BOUND_BARCODE); }, 1.0, 0.8},
        {"Change to barcode",
         [&] {
             placeWith(TOOL_PLACE_FIELD);
             m_frame->m_selectedIndex = 0;
             m_frame->ConvertSelectedTextToBarcode();
         },
         1.0, 0.8},
        {"data-bound text", [&] { placeWith(TOOL_PLACE_FIELD); }, 1.0, 0.618},
    };
    for (const bool metric : {false, true}) {
        if (metric)
            SwitchUnitInTheDialog(*m_frame, true);
        LayOut(true);
        const double unitsPerInch = metric ? 25.4 : 1.0;
        for (const Case& c : cases) {
            SCOPED_TRACE(wxString::Format(wxT("%s in %s"), c.what, metric ? wxT("mm") : wxT("inches")));
            m_frame->EmptyPropertyPanel();
            m_frame->m_objects.clear();
            c.make();
            ASSERT_EQ(m_frame->m_objects.size(), 1u);
            ObjectRect rect;
            if (auto* text = dynamic_cast<CTruetypeFont*>(m_frame->m_objects[0].get())) {
                rect = ObjectRect{text->m_position.x, text->m_position.y, text->m_width, text->m_height};
            } else {
                ASSERT_TRUE(GetObjectRect(*m_frame->m_objects[0], rect));
            }
            EXPECT_NEAR(rect.width, c.width * unitsPerInch, 1e-9);
            EXPECT_NEAR(rect.height, c.height * unitsPerInch, 1e-9);
            if (dynamic_cast<CBarcode*>(m_frame->m_objects[0].get())) {
                EXPECT_GT(DarkPixels(Paint(), rect.x, rect.y, rect.width, rect.height), 200);
            }
        }
    }
}

TEST_F(CanvasEditingTest, ABoundPlacementWithoutItsFieldPlacesNothingButKeepsItsUndoStep)
{
    BuildIn(true);
    wxLogNull quiet;
    m_frame->m_pendingFieldIndex = 3; // no binding has that index
    for (int tool : {TOOL_PLACE_FIELD, TOOL_PLACE_BOUND_BARCODE}) {
        m_frame->m_toolMode = tool;
        Press(PixelOf(0.5, 0.5));
        Release(PixelOf(0.5, 0.5));
        EXPECT_TRUE(m_frame->m_objects.empty());
        EXPECT_EQ(m_frame->m_toolMode, TOOL_SELECT);
    }
    EXPECT_EQ(m_frame->m_undoStack.size(), 2u);
}

TEST_F(CanvasEditingTest, APressTakesTheTopmostObjectWhichAloneFollowsThePointerUntilTheRelease)
{
    BuildIn(true);
    m_frame->m_objects.push_back(Code128At(0.2, 0.2, 1.0, 0.6));
    m_frame->m_objects.push_back(Code128At(0.6, 0.4, 1.0, 0.6));
    const wxPoint from = PixelOf(0.9, 0.6); // where both overlap
    const wxPoint to(from.x + 40, from.y + 20);
    Move(from);
    Press(from);
    EXPECT_EQ(m_frame->m_selectedIndex, 1);
    EXPECT_EQ(m_frame->m_toolMode, TOOL_DRAG);
    EXPECT_EQ(m_frame->m_objects[1]->m_state, STATE_MOVING);
    EXPECT_NE(m_frame->m_objects[0]->m_state, STATE_MOVING);
    for (int k = 1; k <= 4; ++k)
        Move(wxPoint(from.x + 10 * k, from.y + 5 * k));
    Release(to);
    const auto& top = static_cast<CBarcode&>(*m_frame->m_objects[1]);
    EXPECT_NEAR(top.m_origin.x, 0.6 + 40 / dScreenPixelsPerUnit, 1e-9);
    EXPECT_NEAR(top.m_origin.y, 0.4 + 20 / dScreenPixelsPerUnit, 1e-9);
    EXPECT_NEAR(static_cast<CBarcode&>(*m_frame->m_objects[0]).m_origin.x, 0.2, 1e-12);
    EXPECT_EQ(top.m_state, STATE_IDLE);
    EXPECT_EQ(m_frame->m_toolMode, TOOL_SELECT);
    EXPECT_FALSE(m_frame->m_mouseDown);
    // The bars are drawn where the object went.
    EXPECT_GT(DarkPixels(Paint(), top.m_origin.x, top.m_origin.y, 1.0, 0.4), 100);
    // Moving takes no undo step.
    EXPECT_TRUE(m_frame->m_undoStack.empty());
}

TEST_F(CanvasEditingTest, ControlPressRotatesOneDegreePerMovementAndLosingTheMouseEndsTheHold)
{
    BuildIn(true);
    m_frame->m_objects.push_back(Code128At(0.5, 0.5, 1.0, 0.6));
    const wxPoint from = PixelOf(1.0, 0.8);
    Move(from);
    Press(from, true);
    EXPECT_EQ(m_frame->m_objects[0]->m_state, STATE_ROTATING);
    Move(wxPoint(from.x + 5, from.y - 5)); // up and right: +1
    Move(wxPoint(from.x + 10, from.y - 10));
    Move(wxPoint(from.x + 5, from.y - 10)); // left: -1
    EXPECT_DOUBLE_EQ(m_frame->m_objects[0]->m_angle, 1.0);

    // The button comes up where the canvas does not see it: the canvas loses the mouse it captured.
    wxMouseCaptureLostEvent lost(m_frame->m_canvas->GetId());
    lost.SetEventObject(m_frame->m_canvas);
    m_frame->m_canvas->HandleWindowEvent(lost);
    EXPECT_FALSE(m_frame->m_mouseDown);
    EXPECT_EQ(m_frame->m_objects[0]->m_state, STATE_IDLE);
    EXPECT_EQ(m_frame->m_toolMode, TOOL_SELECT);
    Move(wxPoint(from.x + 30, from.y - 30));
    EXPECT_DOUBLE_EQ(m_frame->m_objects[0]->m_angle, 1.0);
}

TEST_F(CanvasEditingTest, AnEdgeDragGrowsThePictureAndNeverShrinksItToNothing)
{
    BuildIn(true);
    m_frame->m_objects.push_back(std::make_unique<CPicture>(LabelPoint(0.5, 0.5), 0.8, 0.6));
    auto& picture = static_cast<CPicture&>(*m_frame->m_objects[0]);
    // The right edge's own pixel column, half way down.
    const wxPoint edge(static_cast<int>(dCanvasOriginX + 1.3 * dScreenPixelsPerUnit), PixelOf(0, 0.8).y);
    Move(edge);
    Press(edge);
    EXPECT_EQ(picture.m_state, STATE_SCALING);
    EXPECT_EQ(m_frame->m_hitEdge, 2);
    const int far = static_cast<int>(0.4 * dScreenPixelsPerUnit);
    for (int k = 1; k <= 4; ++k)
        Move(wxPoint(edge.x + far * k / 4, edge.y));
    Release(wxPoint(edge.x + far, edge.y));
    EXPECT_GT(picture.m_width, 0.9);
    EXPECT_NEAR(picture.m_height, 0.6, 1e-12);
    EXPECT_EQ(picture.m_state, STATE_IDLE);
    const double grown = picture.m_width;

    // Dragging the right edge back toward the centre in many steps.
    const wxPoint right(static_cast<int>(dCanvasOriginX + (0.5 + grown) * dScreenPixelsPerUnit), edge.y);
    Move(right);
    Press(right);
    ASSERT_EQ(picture.m_state, STATE_SCALING);
    for (int k = 1; k <= 60; ++k)
        Move(wxPoint(right.x - k * 8, right.y));
    Release(wxPoint(right.x - 480, right.y));
    EXPECT_LT(picture.m_width, grown);
    EXPECT_GT(picture.m_width, 0.0);
}

TEST_F(CanvasEditingTest, HoverMarksTheObjectsUnderThePointer)
{
    BuildIn(true);
    m_frame->m_objects.push_back(Code128At(0.2, 0.2, 1.0, 0.6));
    m_frame->m_objects.push_back(Code128At(0.6, 0.4, 1.0, 0.6));
    Move(PixelOf(0.9, 0.6));
    EXPECT_EQ(m_frame->m_objects[0]->m_state, STATE_HOVER);
    EXPECT_EQ(m_frame->m_objects[1]->m_state, STATE_HOVER);
    Move(PixelOf(1.5, 0.9));
    EXPECT_EQ(m_frame->m_objects[0]->m_state, STATE_IDLE);
    EXPECT_EQ(m_frame->m_objects[1]->m_state, STATE_HOVER);
    EXPECT_TRUE(
        m_frame->m_positionText->GetValue().StartsWith(wxT("Mouse Position: (1.50 inch, 0.90 inch)")));
}

TEST_F(CanvasEditingTest, ADoubleClickOnASheetCellOpensItsLabelAndSelectsTheObjectThere)
{
    BuildIn(false);
    m_frame->m_objects.push_back(Code128At(0.5, 0.5, 1.0, 0.6));
    // Cell of the second row and third column, 1 unit into it.
    const wxPoint at(static_cast<int>(dCanvasOriginX + (1.0 + 2 * 2.0 + 1.0) * dScreenPixelsPerUnit),
                     static_cast<int>(dCanvasOriginY + (1.0 + 2.0 + 0.8) * dScreenPixelsPerUnit));
    Move(at);
    Mouse(wxEVT_LEFT_DCLICK, at);
    EXPECT_TRUE(bLabelView);
    EXPECT_EQ(m_frame->m_currentRecord, 1 * 3 + 2);
    m_frame->m_objects[0]->m_state = STATE_IDLE;
    m_frame->m_toolMode = TOOL_SELECT;

    const wxPoint inside = PixelOf(1.0, 0.8);
    Move(inside);
    Mouse(wxEVT_LEFT_DCLICK, inside);
    EXPECT_EQ(m_frame->m_objects[0]->m_state, STATE_SELECTED);
    EXPECT_EQ(m_frame->m_selectedIndex, 0);
    EXPECT_EQ(m_frame->m_toolMode, TOOL_DRAG);
    // The next press only clears the selection.
    Press(inside);
    Release(inside);
    EXPECT_EQ(m_frame->m_objects[0]->m_state, STATE_IDLE);
    EXPECT_EQ(m_frame->m_toolMode, TOOL_SELECT);
    EXPECT_NEAR(static_cast<CBarcode&>(*m_frame->m_objects[0]).m_origin.x, 0.5, 1e-12);
}

// Each edit that changes the design, from a panel, the context menu or a tool, repaints the canvas of the
// shown window at once: no pointer moves over the canvas after it (after the table tool's release, the
// band it dragged is gone).
TEST_F(CanvasEditingTest, EveryEditRepaintsTheCanvasWithoutAPointerMove)
{
    BuildIn(true);
    m_frame->SetSize(0, 0, 1024, 768);
    m_frame->Show();
    RunEventLoop(300);
    for (const wchar_t* name : {L"Name", L"City"}) {
        m_frame->m_columnBindings.emplace_back(static_cast<int>(m_frame->m_columnBindings.size()), name,
                                               COLUMN_TEXT);
        m_frame->m_columnBindings.back().bSelected = true;
        m_frame->m_columnBindings.back().pPool = MakeTextStore({wxT("Ada"), wxT("Bob")});
    }
    m_frame->m_objects.push_back(Code128At(0.2, 0.2, 1.0, 0.5));
    m_frame->m_objects.push_back(
        std::make_unique<CTruetypeFont>(LabelPoint(0.2, 1.0), wxT("DejaVu Sans"), 12, wxT("text")));
    DataBoundStores stores;
    for (const ColumnBinding& binding : m_frame->m_columnBindings)
        stores.push_back(std::make_unique<CStringMemoryPool>(*binding.pPool));
    auto bound = MakeTTFWithDatasource(LabelPoint(1.2, 1.0), std::move(stores));
    bound->m_formula = wxT("[Name]-[City]");
    m_frame->m_objects.push_back(std::move(bound));
    m_frame->m_objects.push_back(std::make_unique<CPicture>(LabelPoint(1.4, 0.2), 0.5, 0.5));
    auto select = [this](int index) {
        m_frame->ClearObjectFlag();
        m_frame->m_selectedIndex = index;
        m_frame->m_objects[index]->m_state = STATE_SELECTED;
        m_frame->ShowObjectPanel(m_frame->m_objects[index].get());
    };
    wxWindow* area = m_frame->m_propertyPanel;
    const wxPoint boundText = PixelOf(1.25, 1.05);

    struct Edit {
        const char* name;
        std::function<void()> before; // what leads to the edit, pointer moves included
        std::function<void()> edit;
    };
    const Edit edits[] = {
        {"Enter in the text to encode", [&] { select(0); },
         [&] { PressEnter(BoxAfter(area, "Text to encode:"), wxT("QS-2")); }},
        {"Enter in a text's text", [&] { select(1); },
         [&] { PressEnter(BoxAfter(area, "Text:"), wxT("new")); }},
        {"Change to barcode from the menu", [&] { RightClick(boundText); },
         [&] { Command(ID_CHANGE_TO_BARCODE); }},
        {"Change to text from the menu", [&] { RightClick(boundText); }, [&] { Command(ID_CHANGE_TO_TTF); }},
        {"Rotate from the menu", [&] { RightClick(PixelOf(0.5, 0.4)); },
         [&] { Command(ID_ROTATE_CLOCKWISE); }},
        {"Scale from the menu", [&] { RightClick(PixelOf(0.5, 0.4)); }, [&] { Command(ID_SCALE_LARGER); }},
        {"the table's line width", [&] { m_frame->SelectTableTool(); },
         [&] { Click(ButtonAfter(area, "Line Width:", "+")); }},
        {"the data tool after a picture was selected", [&] { select(3); },
         [&] { m_frame->SelectDatabaseTool(); }},
        {"the release of the table's outline",
         [&] {
             m_frame->SelectTableTool();
             Press(PixelOf(0.1, 0.1));
             Move(PixelOf(1.5, 1.5));
         },
         [&] { Release(PixelOf(1.5, 1.5)); }},
        {"the release of a new table line",
         [&] {
             Press(PixelOf(0.1, 0.8));
             Move(PixelOf(1.0, 0.8));
         },
         [&] { Release(PixelOf(1.0, 0.8)); }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        e.before();
        RunEventLoop(150);
        PaintCounter counter(m_frame->m_canvas);
        e.edit();
        // The paint follows at once on a quiet machine; a busy one may take seconds to deliver it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (counter.paints == 0 && std::chrono::steady_clock::now() < deadline)
            RunEventLoop(20);
        EXPECT_GT(counter.paints, 0);
    }
    // The edits reached the design, the menu's conversions both ways included.
    EXPECT_EQ(static_cast<CBarcode&>(*m_frame->m_objects[0]).m_data, wxT("QS-2"));
    EXPECT_DOUBLE_EQ(m_frame->m_objects[0]->m_angle, 1.0);
    EXPECT_NE(dynamic_cast<CTTFWithDatasource*>(m_frame->m_objects[2].get()), nullptr);
    EXPECT_EQ(m_frame->m_undoStack.size(), 2u); // one for each conversion
    EXPECT_EQ(m_frame->m_objects[3]->m_state, STATE_IDLE);
    EXPECT_EQ(m_frame->m_table->m_lines2.size(), 3u); // the outline's two and the new line
}

// The database wizard closed without loading fields, with Escape or with the window's close button: the
// tool in use stays, and so does its marker.
TEST_F(CanvasEditingTest, ACancelledDatabaseWizardLeavesTheMarkerBesideTheToolInUse)
{
    BuildIn(true);
    m_frame->Show();
    RunEventLoop(100);
    const std::function<void(wxDialog&)> closes[] = {
        [](wxDialog& wizard) {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(&wizard);
            wizard.HandleWindowEvent(escape);
        },
        [](wxDialog& wizard) { wizard.Close(); },
    };
    struct Tool {
        void (wxCorvinaFrame::*choose)();
        int mode;
    };
    for (const std::function<void(wxDialog&)>& close : closes)
        for (const Tool tool : {Tool{&wxCorvinaFrame::ReturnToSelectTool, TOOL_SELECT},
                                Tool{&wxCorvinaFrame::SelectTextTool, TOOL_PLACE_TEXT}}) {
            (m_frame->*tool.choose)();
            const wxPoint marker = m_frame->m_toolArrow->GetPosition();
            // Once the wizard is up, the user closes it.
            m_frame->CallAfter([&close] {
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* wizard = dynamic_cast<wxDialog*>(window); wizard && wizard->IsModal())
                        close(*wizard);
            });
            m_frame->SelectDatabaseTool();
            EXPECT_TRUE(m_frame->m_columnBindings.empty());
            EXPECT_EQ(m_frame->m_toolMode, tool.mode);
            EXPECT_EQ(m_frame->m_toolArrow->GetPosition(), marker);
        }
}

// The wizard loads the fields of an SQLite file: once it closes, the canvas is painted again, so that the
// labels show the new records without waiting for a click. The wizard is moved off the screen before it
// loads, so that its closing uncovers none of the canvas.
TEST_F(CanvasEditingTest, TheCanvasIsPaintedAgainWhenTheWizardLoadsFields)
{
    BuildIn(false);
    m_frame->Show();
    RunEventLoop(100);
    const wxString file = wxFileName::CreateTempFileName(wxT("wizard"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.utf8_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE items (name TEXT); INSERT INTO items VALUES ('a'), ('b');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const auto click = [](wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->HandleWindowEvent(event);
    };
    std::unique_ptr<PaintCounter> counter;
    m_frame->CallAfter([&] {
        DBWizardDlg* wizard = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<DBWizardDlg*>(window); dialog && dialog->IsModal())
                wizard = dialog;
        ASSERT_NE(wizard, nullptr);
        wizard->m_typeChoice->SetSelection(DB_SQLITE);
        wxCommandEvent chosen(wxEVT_CHOICE, wizard->m_typeChoice->GetId());
        chosen.SetInt(DB_SQLITE);
        chosen.SetEventObject(wizard->m_typeChoice);
        wizard->m_typeChoice->HandleWindowEvent(chosen);
        click(wizard->m_nextButton);
        wizard->m_fileText->SetValue(file);
        click(wizard->m_nextButton);
        wizard->m_sqlText->ChangeValue(wxT("SELECT name FROM items"));
        click(wizard->m_executeButton);
        wizard->Move(5000, 5000);
        RunEventLoop(300); // the paints of the canvas the wizard uncovered
        counter = std::make_unique<PaintCounter>(m_frame->m_canvas);
        click(wizard->m_nextButton); // loads the chosen field and closes the wizard
    });
    m_frame->SelectDatabaseTool();
    ASSERT_EQ(m_frame->m_columnBindings.size(), 1u);
    ASSERT_TRUE(counter);
    // The paint follows at once on a quiet machine; a busy one may take seconds to deliver it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (counter->paints == 0 && std::chrono::steady_clock::now() < deadline)
        RunEventLoop(20);
    EXPECT_GT(counter->paints, 0);
    EXPECT_EQ(nTotalRecords, 2);
    counter.reset();
    wxRemoveFile(file);
}
