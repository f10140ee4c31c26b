// What the user types into the properties area reaches the object it was typed for before a press on the
// canvas takes another object, or none; and the panel shows what the context menu changes.

#include <functional>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "PanelTestHost.h"
#include "app/window/CanvasEvents.h"
#include "app/window/SettingsDialogDriver.h"
#include "data/DataTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/CTruetypeFont.h"
#include "objects/LayoutSettings.h"
#include "support/PromptRecorder.h"

namespace
{

using PendingEditsTest = CanvasTest;

// What typing does to a box: its text replaced as keys would, which marks it changed and sends its text
// events, without Enter and without the focus leaving it.
void Type(wxTextCtrl* box, const wxString& text)
{
    box->SelectAll();
    box->WriteText(text);
}

} // namespace

TEST_F(PendingEditsTest, TypedTextReachesItsObjectBeforeAPressElsewhere)
{
    BuildIn(true);
    auto makeBarcode = [] {
        auto barcode = std::make_unique<CBarcode>(LabelPoint(0.2, 0.2), SYMBOLOGY_CODE128, wxT("QS-1234"));
        barcode->m_width = 1.0;
        barcode->SetHeight(0.5);
        return barcode;
    };
    const wxPoint onBarcode = PixelOf(0.6, 0.4);
    const wxPoint onText = PixelOf(0.3, 1.05);
    const wxPoint emptyCanvas = PixelOf(1.8, 1.8);
    struct Case {
        const char* what;
        bool onTheText; // typed into the text's panel, else the barcode's
        const char* box;
        const char* typed;
        std::function<wxString(const CBarcode&, const CTruetypeFont&)> stored;
    };
    const Case cases[] = {
        {"text to encode", false, "Text to encode:", "TYPED-1",
         [](const CBarcode& b, const CTruetypeFont&) { return b.m_data; }},
        {"a text's text", true, "Text:", "typed text",
         [](const CBarcode&, const CTruetypeFont& t) { return t.m_text; }},
        {"a number box", false, "Width:", "1.70",
         [](const CBarcode& b, const CTruetypeFont&) { return wxString::Format(wxT("%.2f"), b.m_width); }},
        {"the angle", true, "Angle:", "30",
         [](const CBarcode&, const CTruetypeFont& t) { return wxString::Format(wxT("%g"), t.m_angle); }},
    };
    for (const Case& c : cases)
        for (const bool onAnotherObject : {true, false}) {
            SCOPED_TRACE(wxString::Format(wxT("%s, then a press on %s"), c.what,
                                          onAnotherObject ? wxT("another object") : wxT("empty canvas")));
            m_frame->EmptyPropertyPanel();
            m_frame->m_objects.clear();
            m_frame->m_selectedIndex = -1;
            m_frame->m_objects.push_back(makeBarcode());
            m_frame->m_objects.push_back(
                std::make_unique<CTruetypeFont>(LabelPoint(0.2, 1.0), wxT("DejaVu Sans"), 12, wxT("text")));
            const auto& barcode = static_cast<const CBarcode&>(*m_frame->m_objects[0]);
            const auto& text = static_cast<const CTruetypeFont&>(*m_frame->m_objects[1]);

            const wxPoint first = c.onTheText ? onText : onBarcode;
            Move(first);
            Press(first);
            Release(first);
            wxTextCtrl* box = BoxAfter(m_frame->m_propertyPanel, c.box);
            ASSERT_NE(box, nullptr);
            Type(box, c.typed);
            ASSERT_TRUE(box->IsModified());
            const wxPoint next = onAnotherObject ? (c.onTheText ? onBarcode : onText) : emptyCanvas;
            Move(next);
            Press(next);
            Release(next);
            EXPECT_EQ(c.stored(barcode, text), c.typed);
        }
}

// The angle box applies a typed angle when the focus leaves it, as the other number boxes do; a box
// left as it was shown applies nothing and warns of nothing.
TEST_F(PendingEditsTest, TheAngleAppliesWhenTheFocusLeaves)
{
    BuildIn(true);
    SelectOnly(std::make_unique<CTruetypeFont>(LabelPoint(0.2, 1.0), wxT("DejaVu Sans"), 12, wxT("text")));
    CObject& text = *m_frame->m_objects[0];
    wxTextCtrl* angle = BoxAfter(m_frame->m_propertyPanel, "Angle:");
    Type(angle, wxT("30"));
    LoseFocus(angle);
    EXPECT_EQ(text.m_angle, 30.0);

    text.m_angle = 360;
    Click(ButtonAfter(m_frame->m_propertyPanel, "Angle:", "+"));
    EXPECT_EQ(angle->GetValue(), "361.00");
    LogCollector log;
    LoseFocus(angle);
    wxLog::FlushActive();
    EXPECT_FALSE(log.Holds(wxLOG_Warning, "Angle must be between -360 and 360."));
    EXPECT_EQ(text.m_angle, 361.0);
}

// Rotate and Scale from the context menu: the panel of the object shows its new angle and size.
TEST_F(PendingEditsTest, ThePanelShowsWhatTheMenuRotatedAndScaled)
{
    BuildIn(true);
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0.2, 0.2), SYMBOLOGY_CODE128, wxT("QS-1234"));
    barcode->m_width = 1.0;
    barcode->SetHeight(0.5);
    m_frame->m_objects.push_back(std::move(barcode));
    const wxPoint on = PixelOf(0.6, 0.4);
    struct Case {
        int command;
        const char* box;
        const char* shown;
    };
    for (const Case& c :
         {Case{ID_ROTATE_CLOCKWISE, "Angle:", "1.00"}, Case{ID_ROTATE_CLOCKWISE, "Angle:", "2.00"},
          Case{ID_ROTATE_COUNTER_CLOCKWISE, "Angle:", "1.00"}, Case{ID_SCALE_LARGER, "Width:", "1.01"},
          Case{ID_SCALE_SMALLER, "Width:", "1.00"}}) {
        RightClick(on, c.command);
        EXPECT_EQ(BoxAfter(m_frame->m_propertyPanel, c.box)->GetValue(), c.shown) << c.command;
    }
    EXPECT_EQ(BoxAfter(m_frame->m_propertyPanel, "Height:")->GetValue(), "0.50");
}

// A typed value that was applied is not applied again: the object dragged afterwards stays where it was
// dragged, and the panel built at the release shows it there.
TEST_F(PendingEditsTest, AnAppliedValueIsNotWrittenBackAfterADrag)
{
    BuildIn(true);
    auto made = std::make_unique<CBarcode>(LabelPoint(0.2, 0.2), SYMBOLOGY_CODE128, wxT("QS-1234"));
    made->m_width = 1.0;
    made->SetHeight(0.5);
    CBarcode& barcode = *made;
    m_frame->m_objects.push_back(std::move(made));
    Move(PixelOf(0.6, 0.4));
    Press(PixelOf(0.6, 0.4));
    Release(PixelOf(0.6, 0.4));
    wxTextCtrl* x = BoxAfter(m_frame->m_propertyPanel, "X:");
    Type(x, wxT("0.30"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, x->GetId());
    enter.SetEventObject(x);
    x->HandleWindowEvent(enter);
    EXPECT_DOUBLE_EQ(barcode.m_origin.x, 0.3);

    Drag(PixelOf(0.7, 0.4), PixelOf(1.2, 0.4));
    EXPECT_NEAR(barcode.m_origin.x, 0.8, 2 / dScreenPixelsPerUnit);
    EXPECT_EQ(BoxAfter(m_frame->m_propertyPanel, "X:")->GetValue(),
              wxString::Format(wxT("%.2f"), barcode.m_origin.x));
}

// A palette caption takes no focus from the box, as a button would: choosing a tool by its caption
// applies what was typed all the same.
TEST_F(PendingEditsTest, ATypedTextIsAppliedWhenACaptionChoosesATool)
{
    BuildIn(true);
    SelectOnly(std::make_unique<CTruetypeFont>(LabelPoint(0.2, 1.0), wxT("DejaVu Sans"), 12, wxT("text")));
    Type(BoxAfter(m_frame->m_propertyPanel, "Text:"), wxT("typed"));
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(m_frame->m_textCaption);
    m_frame->m_textCaption->HandleWindowEvent(click);
    EXPECT_EQ(m_frame->m_toolMode, TOOL_PLACE_TEXT);
    EXPECT_EQ(static_cast<CTruetypeFont&>(*m_frame->m_objects[0]).m_text, wxT("typed"));
}

// The panel of a selected barcode after the unit changed, through the settings dialog or a settings file:
// it shows the lengths in the unit in force, at the scroll it had, and the focus passing through Width
// and Height (Tab) before a press on the canvas leaves the barcode where and as large as it was.
TEST_F(PendingEditsTest, ThePanelFollowsTheUnitAndBoxesPassedThroughChangeNothing)
{
    BuildIn(true);
    PromptRecorder prompts;
    const wxString inches = wxFileName::CreateTempFileName(wxT("quillonsettings"));
    prompts.fileAnswer = inches;
    Click(m_frame->m_saveButton); // a settings file in inches, for the end
    auto made = std::make_unique<CBarcode>(LabelPoint(0.2, 0.2), SYMBOLOGY_CODE128, wxT("QS-1234"));
    made->m_width = 1.0;
    made->SetHeight(0.8);
    const CBarcode& barcode = *made;
    SelectOnly(std::move(made));
    auto shown = [this](const char* box) { return BoxAfter(m_frame->m_propertyPanel, box)->GetValue(); };
    SwitchUnitInTheDialog(*m_frame, true);
    ASSERT_TRUE(bUseMetric);
    EXPECT_EQ(shown("Width:"), "25.40");
    wxScrolledWindow* area = m_frame->m_propertyScroller;
    area->Scroll(0, 3);
    const wxPoint scroll = area->GetViewStart();
    ASSERT_GT(scroll.y, 0);

    SwitchUnitInTheDialog(*m_frame, false);
    EXPECT_EQ(shown("Width:"), "1.00");
    EXPECT_EQ(shown("Height:"), "0.80");
    SwitchUnitInTheDialog(*m_frame, true);
    EXPECT_EQ(shown("Width:"), "25.40");
    EXPECT_EQ(shown("Height:"), "20.32");
    EXPECT_EQ(shown("X:"), "5.08");
    EXPECT_EQ(area->GetViewStart(), scroll);

    LoseFocus(BoxAfter(m_frame->m_propertyPanel, "Width:"));
    LoseFocus(BoxAfter(m_frame->m_propertyPanel, "Height:"));
    Move(PixelOf(60.0, 40.0));
    Press(PixelOf(60.0, 40.0));
    Release(PixelOf(60.0, 40.0));
    EXPECT_NEAR(barcode.m_width, 25.4, 1e-9);
    EXPECT_NEAR(barcode.m_height, 20.32, 1e-9);
    EXPECT_NEAR(barcode.m_origin.x, 5.08, 1e-9);
    EXPECT_NEAR(barcode.m_origin.y, 5.08, 1e-9);

    // A settings file in inches, opened while the barcode's panel shows.
    Press(PixelOf(10.0, 10.0));
    Release(PixelOf(10.0, 10.0));
    ASSERT_EQ(m_frame->m_selectedIndex, 0);
    Click(m_frame->m_openButton);
    EXPECT_FALSE(bUseMetric);
    EXPECT_EQ(shown("Width:"), "1.00");
    EXPECT_EQ(shown("Y:"), "0.20");
    wxRemoveFile(inches);
}
