// The formula editor of a data-bound barcode and the two conversions between data-bound text and
// barcode, started from the panels' toggles.

#include <gtest/gtest.h>
#include <memory>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/stc/stc.h>

#include "PanelTestHost.h"
#include "data/DataTestSupport.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "data/bound/DataBoundStores.h"
#include "panels/BarcodePanel.h"
#include "panels/DataTextPanel.h"
#include "panels/logic/BoundObjectConversion.h"
#include "support/BarcodeImage.h"

namespace
{
// A host whose data source has the columns Name, City and Straße (all chosen) and Hidden (not chosen).
void AddColumns(PanelTestHost& host)
{
    const std::pair<const wchar_t*, std::vector<wxString>> columns[] = {
        {L"Name", {wxT("Ada"), wxT("Bob")}},
        {L"City", {wxT("Oslo"), wxT("Rome")}},
        {L"Straße", {wxT("Hauptstraße 1"), wxT("Ring 2")}},
        {L"Hidden", {wxT("x"), wxT("y")}}};
    int index = 0;
    for (const auto& [name, values] : columns) {
        host.bindings.emplace_back(index, name, COLUMN_TEXT);
        host.bindings.back().bSelected = index < 3;
        host.bindings.back().pPool = MakeTextStore(values);
        ++index;
    }
}

CBarcodeWithDataSource* AddBoundBarcode(PanelTestHost& host, const wxString& formula)
{
    auto barcode = MakeBarcodeWithDataSource(LabelPoint(0.5, 0.5), DataBoundStores());
    barcode->m_formula = formula;
    barcode->GetMPfromFormula(host.bindings);
    return host.Add(std::move(barcode));
}

wxStyledTextCtrl* Editor(PanelTestHost& host)
{
    return static_cast<wxStyledTextCtrl*>(wxWindow::FindWindowByName(wxT("stcwindow"), host.area));
}

bool SendKey(wxStyledTextCtrl* editor, int code)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(editor);
    // HandleWindowEvent reports true when a handler took the key without passing it on.
    return editor->GetEventHandler()->SafelyProcessEvent(event) && !event.GetSkipped();
}

TEST(DataBoundPanelsTest, PanelOfADataBoundBarcode)
{
    PanelTestHost host;
    AddColumns(host);
    CBarcodeWithDataSource* barcode = AddBoundBarcode(host, wxT("[Name]-[City]"));
    BuildBarcodePanel(&host, host.area, barcode, false, barcode->m_formula);
    EXPECT_EQ(FindLabelled(host.area, "Text to encode:"), nullptr);
    EXPECT_EQ(FindLabelled(host.area, "Magic Keyboard"), nullptr);
    EXPECT_NE(FindLabelled(host.area, "Change To TrueType Text"), nullptr);
    wxStyledTextCtrl* editor = Editor(host);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetText(), "[Name]-[City]");
    EXPECT_EQ(editor->GetStyleAt(0), 1);
    EXPECT_EQ(editor->GetStyleAt(6), 0);
    EXPECT_EQ(editor->GetStyleAt(12), 1);
    // One button per chosen column.
    EXPECT_NE(FindLabelled(host.area, "City"), nullptr);
    EXPECT_EQ(FindLabelled(host.area, "Hidden"), nullptr);
    // The editor and the buttons write in the toolkit's own size, as the rest of the panel.
    const int pointSize = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
    EXPECT_EQ(editor->StyleGetFont(0).GetPointSize(), pointSize);
    EXPECT_EQ(editor->StyleGetFont(1).GetPointSize(), pointSize);
    EXPECT_EQ(FindLabelled(host.area, "City")->GetFont().GetPointSize(), pointSize);
    SaveScreenshot(host, "barcode_panel_databound");
}

TEST(DataBoundPanelsTest, FormulaEditorKeysButtonsAndCheck)
{
    PanelTestHost host;
    AddColumns(host);
    CBarcodeWithDataSource* barcode = AddBoundBarcode(host, wxT("[Name], [City]"));
    barcode->m_symbology = SYMBOLOGY_CODE128;
    BuildBarcodePanel(&host, host.area, barcode, false, barcode->m_formula);
    wxStyledTextCtrl* editor = Editor(host);

    // Backspace after a token removes it whole, and the rest still passes: the barcode takes it, and the
    // canvas shows it.
    editor->SetCurrentPos(14);
    const int before = host.repaints;
    EXPECT_TRUE(SendKey(editor, WXK_BACK));
    EXPECT_EQ(editor->GetText(), "[Name], ");
    EXPECT_EQ(editor->GetCurrentPos(), 8);
    EXPECT_EQ(barcode->m_formula, "[Name], ");
    EXPECT_GT(host.repaints, before);
    EXPECT_EQ(editor->StyleGetForeground(0), wxColour(0, 0, 0));
    // Left from inside a token goes before it; Enter inserts no line break.
    editor->SetEmptySelection(3);
    EXPECT_TRUE(SendKey(editor, WXK_LEFT));
    EXPECT_EQ(editor->GetCurrentPos(), 0);
    EXPECT_TRUE(SendKey(editor, WXK_RETURN));
    EXPECT_EQ(editor->GetText(), "[Name], ");
    // Delete at a token's "[" leaves a formula without a field: red, and the barcode keeps its formula.
    editor->SetEmptySelection(0);
    EXPECT_TRUE(SendKey(editor, WXK_DELETE));
    EXPECT_EQ(editor->GetText(), ", ");
    EXPECT_EQ(editor->StyleGetForeground(0), wxColour(255, 0, 0));
    EXPECT_EQ(barcode->m_formula, "[Name], ");

    // A field button inserts its token at the caret, styled, and the formula goes to the barcode.
    editor->SetEmptySelection(2);
    const int repaints = host.repaints;
    Click(FindLabelled(host.area, wxT("Straße")));
    EXPECT_EQ(editor->GetText(), wxT(", [Straße]"));
    EXPECT_EQ(barcode->m_formula, wxT(", [Straße]"));
    EXPECT_EQ(editor->GetCurrentPos(), editor->GetLength()); // bytes: "ß" is two
    EXPECT_EQ(editor->GetStyleAt(editor->GetLength() - 1), 1);
    EXPECT_EQ(host.repaints, repaints + 1);
    ASSERT_EQ(barcode->m_pools.size(), 1u);

    // Backspace right after a token with a non-ASCII name still removes exactly that token.
    EXPECT_TRUE(SendKey(editor, WXK_BACK));
    EXPECT_EQ(editor->GetText(), ", ");

    // A click on a token puts the caret before it (left button) or after it (right button).
    editor->SetText(wxT("[Name], [City]"));
    for (const auto& [type, caret] :
         {std::make_pair(wxEVT_LEFT_DOWN, 8), std::make_pair(wxEVT_RIGHT_DOWN, 14)}) {
        wxMouseEvent click(type);
        click.SetPosition(editor->PointFromPosition(10));
        click.SetEventObject(editor);
        editor->GetEventHandler()->SafelyProcessEvent(click);
        EXPECT_EQ(editor->GetCurrentPos(), caret);
        EXPECT_FALSE(click.GetSkipped());
    }
    editor->SetText(wxT(", "));

    // The drawn barcode carries the record's values.
    editor->SetEmptySelection(0);
    Click(FindLabelled(host.area, "City"));
    EXPECT_EQ(barcode->m_formula, "[City], ");
    barcode->SetRecordData(1);
    const ScanResult scan = Decode(GreyFromImage(DrawBarcodeImage(*barcode, 300.0, 0.3)));
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.text, "Rome, ");
}

TEST(DataBoundPanelsTest, ConversionsBothWaysKeepFormulaAndStores)
{
    PanelTestHost host;
    AddColumns(host);
    host.Add(std::make_unique<CObject>()); // another object before it keeps its place
    DataBoundStores stores;
    stores.push_back(MakeTextStore({wxT("Ada"), wxT("Bob")}));
    stores.push_back(nullptr);
    stores.push_back(MakeTextStore({wxT("Oslo"), wxT("Rome")}));
    auto made = MakeTTFWithDatasource(LabelPoint(0.7, 0.4), std::move(stores));
    made->m_formula = wxT("[Name][Gone][City]");
    CTTFWithDatasource* text = host.Add(std::move(made));
    host.Add(std::make_unique<CObject>());
    host.selected = 1;

    BuildDataTextPanel(&host, host.area, text);
    wxWindow* toggle = FindLabelled(host.area, "Change To Barcode");
    ASSERT_NE(toggle, nullptr);
    Toggle(toggle, false); // releasing does nothing
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(host.design[1].get(), text);
    Toggle(toggle, true);
    // The toggle survives its own event; the conversion runs after it.
    EXPECT_EQ(toggle->GetLabel(), "Change To TrueType Font");
    EXPECT_EQ(host.design[1].get(), text);
    wxTheApp->ProcessPendingEvents();
    auto* barcode = dynamic_cast<CBarcodeWithDataSource*>(host.design[1].get());
    ASSERT_NE(barcode, nullptr);
    EXPECT_TRUE(host.area->GetChildren().empty());
    EXPECT_EQ(host.design.size(), 3u);
    EXPECT_EQ(barcode->m_formula, "[Name][Gone][City]");
    EXPECT_EQ(barcode->m_origin.x, 0.7);
    EXPECT_EQ(barcode->m_origin.y, 0.4);
    ASSERT_EQ(barcode->m_pools.size(), 3u);
    EXPECT_EQ(barcode->m_pools[1], nullptr); // an empty entry stays at its place
    barcode->SetRecordData(1);
    EXPECT_EQ(barcode->m_data, "BobRome");

    BuildBarcodePanel(&host, host.area, barcode, false, barcode->m_formula);
    Toggle(FindLabelled(host.area, "Change To TrueType Text"), true);
    wxTheApp->ProcessPendingEvents();
    auto* back = dynamic_cast<CTTFWithDatasource*>(host.design[1].get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(host.area->GetChildren().empty());
    EXPECT_EQ(back->m_formula, "[Name][Gone][City]");
    EXPECT_EQ(back->m_position.x, 0.7);
    back->SetRecordText(0);
    EXPECT_EQ(back->m_text, "AdaOslo");

    // With a selection of another class the toggle only relabels itself.
    host.selected = 0;
    BuildDataTextPanel(&host, host.area, back);
    Toggle(FindLabelled(host.area, "Change To Barcode"), true);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(host.design[1].get(), back);
    EXPECT_NE(FindLabelled(host.area, "Change To TrueType Font"), nullptr);
}
} // namespace
