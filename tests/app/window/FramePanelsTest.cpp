// The property panels in the main window: the panel each selected object shows, panel edits that reach
// the object and the canvas, and the conversions between data-bound text and barcode with their undo.

#include <cstring>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>

#include "PanelTestHost.h"
#include "app/window/FrameFixture.h"
#include "data/DataTestSupport.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "objects/CPicture.h"
#include "support/WindowPicture.h"

namespace
{

class FramePanelsTest : public FrameTest
{
  protected:
    FramePanelsTest()
    {
        Build();
        LayOut(false);
    }

    // Selects the object as a press on it does, and shows its panel.
    void Select(int index)
    {
        m_frame->ClearObjectFlag();
        m_frame->m_selectedIndex = index;
        m_frame->m_objects[index]->m_state = STATE_SELECTED;
        m_frame->ShowObjectPanel(m_frame->m_objects[index].get());
    }

    wxWindow* Area() const { return m_frame->m_propertyPanel; }

    // Columns Name and City of two records, both chosen.
    void AddColumns()
    {
        const std::pair<const wchar_t*, std::vector<wxString>> columns[] = {
            {L"Name", {wxT("Ada"), wxT("Bob")}}, {L"City", {wxT("Oslo"), wxT("Rome")}}};
        int index = 0;
        for (const auto& [name, values] : columns) {
            m_frame->m_columnBindings.emplace_back(index++, name, COLUMN_TEXT);
            m_frame->m_columnBindings.back().bSelected = true;
            m_frame->m_columnBindings.back().pPool = MakeTextStore(values);
        }
    }

    // A text bound to both columns, set apart from a new one by its face settings.
    std::unique_ptr<CTTFWithDatasource> BoundText()
    {
        DataBoundStores stores;
        for (const ColumnBinding& binding : m_frame->m_columnBindings)
            stores.push_back(std::make_unique<CStringMemoryPool>(*binding.pPool));
        auto text = MakeTTFWithDatasource(LabelPoint(0.4, 0.6), std::move(stores));
        text->m_formula = wxT("[Name]-[City]");
        text->m_pointSize = 20;
        text->m_bold = true;
        return text;
    }
};

// The values of record 0 and 1 of each store of a data-bound object.
template <class Bound> std::vector<wxString> StoreValues(const Bound& object)
{
    std::vector<wxString> values;
    for (const auto& store : object.m_pools)
        for (int record = 0; record < 2; ++record)
            values.push_back(RecordValue(store, record));
    return values;
}

TEST_F(FramePanelsTest, EachObjectKindShowsItsOwnPanel)
{
    AddColumns();
    m_frame->m_objects.push_back(std::make_unique<CBarcode>(LabelPoint(0.1, 0.1), SYMBOLOGY_CODE128, "A1"));
    auto bound = MakeBarcodeWithDataSource(LabelPoint(0.2, 0.2), DataBoundStores());
    bound->m_formula = wxT("[Name]");
    bound->GetMPfromFormula(m_frame->m_columnBindings);
    m_frame->m_objects.push_back(std::move(bound));
    m_frame->m_objects.push_back(
        std::make_unique<CTruetypeFont>(LabelPoint(0.3, 0.3), wxT("DejaVu Sans"), 12, wxT("plain")));
    m_frame->m_objects.push_back(BoundText());
    m_frame->m_objects.push_back(std::make_unique<CPicture>(LabelPoint(0.5, 0.5)));

    struct Expected {
        const char* title;
        const char* present; // a control only this kind's panel has
        const char* absent;
    };
    const Expected expected[] = {
        {"Barcode Properties", "Text to encode:", "Change To TrueType Text"},
        {"Barcode Properties", "Change To TrueType Text", "Text to encode:"},
        {"TrueType Font Properties", "Text:", "Change To Barcode"},
        {"TrueType Font Properties", "Change To Barcode", "Text:"},
        {"Image Properties", "Image Path:", "Text:"},
    };
    for (size_t k = 0; k < std::size(expected); ++k) {
        Select(static_cast<int>(k));
        EXPECT_NE(FindLabelled(Area(), expected[k].title), nullptr) << k;
        EXPECT_NE(FindLabelled(Area(), expected[k].present), nullptr) << k;
        EXPECT_EQ(FindLabelled(Area(), expected[k].absent), nullptr) << k;
        EXPECT_EQ(m_frame->m_objects[k]->m_state, STATE_SELECTED);
    }
    // The data-bound barcode's formula editor shows its formula; the plain text's box its text.
    Select(1);
    EXPECT_EQ(static_cast<wxStyledTextCtrl*>(wxWindow::FindWindowByName(wxT("stcwindow"), Area()))->GetText(),
              "[Name]");
    Select(2);
    EXPECT_EQ(BoxAfter(Area(), "Text:")->GetValue(), "plain");

    m_frame->ShowObjectPanel(nullptr);
    EXPECT_TRUE(Area()->GetChildren().empty());
}

TEST_F(FramePanelsTest, PanelEditsChangeTheObjectAndTheNextPaint)
{
    m_frame->m_objects.push_back(
        std::make_unique<CBarcode>(LabelPoint(0.1, 0.1), SYMBOLOGY_CODE128, wxT("QS-1")));
    auto* barcode = static_cast<CBarcode*>(m_frame->m_objects[0].get());
    Select(0);
    const wxImage before = Paint();
    for (int k = 0; k < 5; ++k)
        Click(ButtonAfter(Area(), "Width:", "+"));
    EXPECT_NEAR(barcode->m_width, 1.5, 1e-9);
    EXPECT_EQ(BoxAfter(Area(), "Width:")->GetValue(), "1.50");
    const wxImage wider = Paint();
    EXPECT_NE(0, memcmp(before.GetData(), wider.GetData(), before.GetWidth() * before.GetHeight() * 3));

    PressEnter(BoxAfter(Area(), "Angle:"), wxT("90"));
    EXPECT_EQ(barcode->m_angle, 90.0);
    const wxImage turned = Paint();
    EXPECT_NE(0, memcmp(wider.GetData(), turned.GetData(), wider.GetWidth() * wider.GetHeight() * 3));

    // The picture panel writes its picture the same way.
    m_frame->m_objects.push_back(std::make_unique<CPicture>(LabelPoint(1.0, 1.0), 0.5, 0.5));
    Select(1);
    Click(ButtonAfter(Area(), "Width:", "+"));
    EXPECT_NEAR(static_cast<CPicture*>(m_frame->m_objects[1].get())->m_width, 0.505, 1e-9);
}

TEST_F(FramePanelsTest, BoundTextToBarcodeAndBackKeepsFormulaAndStoresAndUndoRestoresTheText)
{
    AddColumns();
    m_frame->m_objects.push_back(std::make_unique<CPicture>(LabelPoint(1.0, 1.0)));
    m_frame->m_objects.push_back(BoundText());
    m_frame->m_objects.push_back(std::make_unique<CPicture>(LabelPoint(1.5, 1.0)));
    const std::vector<wxString> values{wxT("Ada"), wxT("Bob"), wxT("Oslo"), wxT("Rome")};

    Select(1);
    Toggle(FindLabelled(Area(), "Change To Barcode"), true);
    PumpEvents(); // the conversion runs after the toggle's event
    auto* barcode = dynamic_cast<CBarcodeWithDataSource*>(m_frame->m_objects[1].get());
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->m_formula, wxT("[Name]-[City]"));
    EXPECT_EQ(StoreValues(*barcode), values);
    EXPECT_EQ(barcode->m_origin.x, 0.4);
    EXPECT_EQ(barcode->m_origin.y, 0.6);
    EXPECT_EQ(m_frame->m_objects.size(), 3u);
    EXPECT_EQ(m_frame->m_selectedIndex, 1);
    EXPECT_TRUE(Area()->GetChildren().empty());
    Paint(); // the barcode draws from its stores

    Select(1);
    Toggle(FindLabelled(Area(), "Change To TrueType Text"), true);
    PumpEvents();
    auto* text = dynamic_cast<CTTFWithDatasource*>(m_frame->m_objects[1].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_formula, wxT("[Name]-[City]"));
    EXPECT_EQ(StoreValues(*text), values);
    EXPECT_EQ(text->m_position.x, 0.4);
    EXPECT_EQ(text->m_position.y, 0.6);
    EXPECT_EQ(text->m_pointSize, 12); // a new text's settings
    EXPECT_TRUE(Area()->GetChildren().empty());

    // Undo goes back one conversion at a time, to the original text with its own settings.
    wxCommandEvent undo(wxEVT_BUTTON, ID_UNDO);
    m_frame->OnUndo(undo);
    EXPECT_NE(dynamic_cast<CBarcodeWithDataSource*>(m_frame->m_objects[1].get()), nullptr);
    m_frame->OnUndo(undo);
    auto* original = dynamic_cast<CTTFWithDatasource*>(m_frame->m_objects[1].get());
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->m_pointSize, 20);
    EXPECT_TRUE(original->m_bold);
    EXPECT_EQ(original->m_formula, wxT("[Name]-[City]"));
    EXPECT_EQ(StoreValues(*original), values);
    EXPECT_EQ(m_frame->m_objects.size(), 3u);
}

TEST_F(FramePanelsTest, ConversionsOfAnotherKindOrWithoutSelectionChangeNothing)
{
    AddColumns();
    m_frame->m_objects.push_back(BoundText());
    m_frame->m_selectedIndex = -1;
    m_frame->ConvertSelectedTextToBarcode();
    m_frame->m_selectedIndex = 5;
    m_frame->ConvertSelectedTextToBarcode();
    m_frame->m_selectedIndex = 0;
    m_frame->ConvertSelectedBarcodeToText(); // a text is no barcode
    EXPECT_NE(dynamic_cast<CTTFWithDatasource*>(m_frame->m_objects[0].get()), nullptr);
    EXPECT_TRUE(m_frame->m_undoStack.empty());
}

TEST_F(FramePanelsTest, DeleteEmptiesThePanelOfTheObjectItRemoves)
{
    m_frame->m_objects.push_back(std::make_unique<CBarcode>(LabelPoint(0.1, 0.1), SYMBOLOGY_QR_CODE, "Q"));
    Select(0);
    ASSERT_FALSE(Area()->GetChildren().empty());
    m_messages.Answer(wxYES);
    wxCommandEvent press(wxEVT_BUTTON, ID_DELETE);
    m_frame->OnDeleteButton(press);
    EXPECT_TRUE(m_frame->m_objects.empty());
    EXPECT_TRUE(Area()->GetChildren().empty());
}

// The main window with the panel of a selected QR Code, saved for a person to look at
// (build/screenshots/main_window_qr_panel.png).
TEST_F(FramePanelsTest, ScreenshotOfTheQrCodePanel)
{
    auto qr =
        std::make_unique<CBarcode>(LabelPoint(0.25, 0.25), SYMBOLOGY_QR_CODE, wxT("https://example.org/q"));
    qr->m_width = 1.2;
    qr->m_height = 1.2;
    m_frame->m_objects.push_back(std::move(qr));
    m_frame->SetSize(0, 0, 1600, 1000);
    m_frame->Show();
    Select(0);
    m_frame->Layout();
    for (int k = 0; k < 60; ++k) {
        PumpEvents();
        wxMilliSleep(15);
    }
    EXPECT_TRUE(Visible(FindLabelled(Area(), "Symbology:"), Area()));

    EXPECT_TRUE(SaveScreenshot(m_frame, wxT("main_window_qr_panel")));
}

} // namespace
