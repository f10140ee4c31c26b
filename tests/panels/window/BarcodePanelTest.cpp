/*
 * Tests the barcode property panel by building it over a CBarcode held in a PanelTestHost, driving
 * its controls with synthetic events, and checking the barcode's fields, the host's repaint count,
 * which rows are visible, and what reaches the log, status line and message prompts. Several tests
 * also draw the barcode to an image and decode it, so a choice counts only once it reaches the
 * printed symbol. Controls are found by their captions: ExpectRows compares every row's visibility
 * with a string of flags that lines up with RowLabels, and ChooserAfter takes the combo box next
 * to a visible caption. BuildBarcodePanel is called again on the same area to rebuild, and lookups
 * after a rebuild search the area afresh.
 */
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/fontdata.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "PanelTestHost.h"
#include "data/DataTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/StatusLine.h"
#include "panels/BarcodePanel.h"
#include "panels/logic/BarcodePanelRows.h"
#include "support/BarcodeImage.h"
#include "support/CommaLocale.h"
#include "support/PromptRecorder.h"
#include "symbols2d/Pdf417.h"

namespace
{
// Labels of the rows that depend on the symbology, in the order of the flags below.
const char* const RowLabels[] = {"Application Identifier:",
                                 "Code128 Subset:",
                                 "Addon:",
                                 "Height:",
                                 "Checksum",
                                 "Show Human Readable:",
                                 "HR Font:",
                                 "Point Size:",
                                 "HR Position:",
                                 "N/W Ratio:",
                                 "Error Correction Level:",
                                 "Square",
                                 "PDF417 EC Level:",
                                 "PDF417 Columns:",
                                 "Aztec Format:",
                                 "Aztec EC Level:",
                                 "GS1"};
// The expected look of the panel for one symbology.
struct RowCase {
    int symbology;
    // One '0' or '1' per entry of RowLabels, at the same position, so each string has 17
    // characters; for example Code 39's "00011111110000000" shows positions 3 to 9, Height through
    // N/W Ratio, and hides the rest.
    const char* shown;
    // Counted over every visible "Format:" caption instead of being looked up once through
    // RowLabels, so a case also fails when more than one shows.
    int formats; // rows captioned "Format:" (QR Code, Data Matrix)
};
// One case per symbology; GS1-128 differs from Code 128 only in showing Application Identifier
// where Code 128 shows Code128 Subset, and only QR Code and Data Matrix expect a "Format:"
// caption.
const RowCase RowCases[] = {
    {SYMBOLOGY_CODE39, "00011111110000000", 0},        {SYMBOLOGY_CODE39_FULL_ASCII, "00010111110000000", 0},
    {SYMBOLOGY_CODE93, "00010111100000000", 0},        {SYMBOLOGY_UPCA, "00110011000000000", 0},
    {SYMBOLOGY_UPCE, "00110011000000000", 0},          {SYMBOLOGY_EAN13, "00110011000000000", 0},
    {SYMBOLOGY_EAN8, "00110011000000000", 0},          {SYMBOLOGY_BOOKLAND, "00110011000000000", 0},
    {SYMBOLOGY_CODE128, "01010111100000000", 0},       {SYMBOLOGY_GS1_128, "10010111100000000", 0},
    {SYMBOLOGY_CODABAR, "00010111110000000", 0},       {SYMBOLOGY_INTERLEAVED_2OF5, "00010111110000000", 0},
    {SYMBOLOGY_STANDARD_2OF5, "00010111100000000", 0}, {SYMBOLOGY_CODE11, "00010111100000000", 0},
    {SYMBOLOGY_MSI_PLESSEY, "00010111100000000", 0},   {SYMBOLOGY_QR_CODE, "00000000001000001", 1},
    {SYMBOLOGY_DATA_MATRIX, "00000000000100001", 1},   {SYMBOLOGY_PDF417, "00000000000011000", 0},
    {SYMBOLOGY_AZTEC, "00000000000000111", 0},
};

// Hidden rows must still exist: every caption in RowLabels has to be found, and a missing one ends
// this function, not the test, at the ASSERT.
void ExpectRows(PanelTestHost& host, const RowCase& c, const char* when)
{
    for (size_t row = 0; row < std::size(RowLabels); ++row) {
        wxWindow* control = FindLabelled(host.area, RowLabels[row]);
        ASSERT_NE(control, nullptr) << RowLabels[row];
        // `when` names the phase, so a failure after building can be told from one after choosing
        // in the chooser.
        EXPECT_EQ(Visible(control, host.area), c.shown[row] == '1')
            << when << ": symbology " << c.symbology << ", row " << RowLabels[row];
    }
    int formats = 0;
    // The bool adds 1 for each visible "Format:" caption and 0 for a hidden one.
    for (wxStaticText* caption : FindAll<wxStaticText>(host.area))
        formats += caption->GetLabel() == wxT("Format:") && Visible(caption, host.area);
    EXPECT_EQ(formats, c.formats) << when << ": symbology " << c.symbology;
}

// The symbology chooser is taken to be the first wxBitmapComboBox under the area; an empty search
// gives nullptr.
wxBitmapComboBox* SymbologyChooser(PanelTestHost& host)
{
    std::vector<wxBitmapComboBox*> found = FindAll<wxBitmapComboBox>(host.area);
    return found.empty() ? nullptr : found[0];
}

// The chooser of the shown row with this caption.
wxComboBox* ChooserAfter(PanelTestHost& host, const wxString& caption)
{
    // Captions on hidden rows are skipped, which lets "Format:" find the chooser of whichever of
    // QR Code or Data Matrix is shown; the inner loop returns its first combo box, and a caption
    // whose parent holds none lets the search go on to the next match.
    for (wxStaticText* label : FindAll<wxStaticText>(host.area))
        if (label->GetLabel() == caption && Visible(label, host.area))
            for (wxComboBox* combo : FindAll<wxComboBox>(label->GetParent()))
                return combo;
    // No visible caption matched, or none had a combo box beside it.
    return nullptr;
}

// Draws the barcode as print output does and reads it back.
ScanResult DrawAndScan(CBarcode& barcode)
{
    // Every decode in these tests draws with these same two arguments, so results differ only by
    // the barcode's own fields.
    return Decode(GreyFromImage(DrawBarcodeImage(barcode, 300.0, 0.3)));
}

// Two phases: building the panel once per symbology, then switching through the chooser of a
// single built panel.
TEST(BarcodePanelTest, RowsOfEverySymbologyAtBuildAndAfterAChoice)
{
    PanelTestHost host;
    CBarcode* barcode = host.Add(std::make_unique<CBarcode>(LabelPoint(1, 1)));
    for (const RowCase& c : RowCases) {
        // Set directly on the object, so the build alone must bring the chooser and rows to this
        // symbology.
        barcode->m_symbology = c.symbology;
        BuildBarcodePanel(&host, host.area, barcode, true, wxString());
        // ASSERT, because the row checks below mean nothing if the chooser shows another
        // symbology.
        ASSERT_EQ(SymbologyChooser(host)->GetSelection(), SymbologyItemOf(c.symbology));
        ExpectRows(host, c, "built");
    }
    // Built with the last case's symbology, so the first choice in the loop below is a real
    // change, from Aztec to Code 39.
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    for (const RowCase& c : RowCases) {
        const int repaints = host.repaints;
        Choose(SymbologyChooser(host), SymbologyItemOf(c.symbology));
        EXPECT_EQ(barcode->m_symbology, c.symbology);
        // Each choice writes m_symbology and repaints exactly once.
        EXPECT_EQ(host.repaints, repaints + 1);
        ExpectRows(host, c, "chosen");
    }
}

TEST(BarcodePanelTest, ShowTextHidesFontAndSizeAndOptionsSurviveSymbologyChanges)
{
    PanelTestHost host;
    CBarcode* barcode = host.Add(std::make_unique<CBarcode>(LabelPoint(1, 1)));
    // Both settings differ from what the checks below expect a fresh panel to show, so the build
    // must read them from the object.
    barcode->m_showText = false;
    barcode->m_textPosition = TEXT_RIGHT;
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    EXPECT_TRUE(Visible(FindLabelled(host.area, "HR Font:"), host.area));
    EXPECT_FALSE(Visible(FindLabelled(host.area, "Point Size:"), host.area));
    EXPECT_TRUE(static_cast<wxRadioButton*>(FindLabelled(host.area, "Right"))->GetValue());
    // The check box is the first one in the parent of the window captioned "Show Human Readable:".
    wxCheckBox* showText =
        FindAll<wxCheckBox>(FindLabelled(host.area, "Show Human Readable:")->GetParent())[0];
    // The check box writes m_showText and shows or hides the dependent rows in place, with no
    // rebuild.
    Check(showText, true);
    EXPECT_TRUE(barcode->m_showText);
    EXPECT_TRUE(Visible(FindLabelled(host.area, "Point Size:"), host.area));
    Check(showText, false);
    EXPECT_FALSE(Visible(FindLabelled(host.area, "HR Font:"), host.area));

    // Options kept in the object come back with the symbology.
    ChooseCaption(ChooserAfter(host, "N/W Ratio:"), "2.5");
    EXPECT_EQ(barcode->m_ratio, 2.5);
    // QR Code hides the ratio row; returning to Code 39 must find the ratio and text position
    // untouched, since they live in the object.
    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_QR_CODE));
    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_CODE39));
    EXPECT_EQ(barcode->m_ratio, 2.5);
    EXPECT_EQ(barcode->m_textPosition, TEXT_RIGHT);
    // A rebuild reads the ratio back and selects the item captioned "2.5".
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    EXPECT_EQ(ChooserAfter(host, "N/W Ratio:")->GetStringSelection(), "2.5");

    // A ratio no item names selects nothing and says so.
    barcode->m_ratio = 2.7;
    // Collects log messages; FlushActive below makes buffered messages reach it before Holds is
    // checked.
    LogCollector log;
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    wxLog::FlushActive();
    // 2.7 matches no item, so nothing is selected.
    EXPECT_EQ(ChooserAfter(host, "N/W Ratio:")->GetSelection(), -1);
    EXPECT_TRUE(log.Holds(wxLOG_Warning, "NW Ratio 2.7 is not in available options"));
    // The build leaves the unmatched value in the object.
    EXPECT_EQ(barcode->m_ratio, 2.7);
}

TEST(BarcodePanelTest, LinearEditsChangeTheObjectAndStillScan)
{
    PanelTestHost host;
    CBarcode* barcode = host.Add(std::make_unique<CBarcode>(LabelPoint(1, 1)));
    // A known start: one "+" click gives 2.0 + 0.1 = 2.1, shown with two decimals as "2.10".
    barcode->m_width = 2.0;
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());

    Check(FindLabelled(host.area, "Checksum"), true);
    EXPECT_TRUE(barcode->m_code39Check);
    ChooseCaption(ChooserAfter(host, "N/W Ratio:"), "2.5");
    // The "Top" radio button stores TEXT_ABOVE.
    SelectRadio(FindLabelled(host.area, "Top"));
    EXPECT_EQ(barcode->m_textPosition, TEXT_ABOVE);
    Click(ButtonAfter(host.area, "Width:", "+"));
    EXPECT_DOUBLE_EQ(barcode->m_width, 2.1);
    EXPECT_EQ(BoxAfter(host.area, "Width:")->GetValue(), "2.10");
    Click(ButtonAfter(host.area, "Point Size:", "+"));
    // The point size steps from its default of 12 to 13 and is shown with one decimal.
    EXPECT_EQ(barcode->m_fontSize, 13.0);
    EXPECT_EQ(BoxAfter(host.area, "Point Size:")->GetValue(), "13.0");
    // At least one repaint for each of the five edits above.
    EXPECT_GE(host.repaints, 5);
    // The text to encode reaches the barcode and the canvas on Enter.
    int repaints = host.repaints;
    PressEnter(BoxAfter(host.area, "Text to encode:"), wxT("PANEL-42"));
    EXPECT_EQ(barcode->m_data, "PANEL-42");
    // Enter stores the text and repaints once.
    EXPECT_EQ(host.repaints, repaints + 1);

    // The drawn symbol, not just the field, must carry the typed text.
    const ScanResult scan = DrawAndScan(*barcode);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.text.substr(0, 8), "PANEL-42");
    EXPECT_EQ(scan.text.size(), 9u); // with its check character

    // Steps stop at their floors; the symbology and the subset repaint each.
    barcode->m_height = 0.15;
    Click(ButtonAfter(host.area, "Height:", "-"));
    EXPECT_DOUBLE_EQ(barcode->m_height, 0.1);
    Click(ButtonAfter(host.area, "Height:", "-"));
    EXPECT_EQ(BoxAfter(host.area, "Height:")->GetValue(), "0.10");
    repaints = host.repaints;
    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_CODE128));
    ChooseCaption(ChooserAfter(host, "Code128 Subset:"), "Code128C");
    EXPECT_EQ(barcode->m_code128Subset, CODE128_C);
    // One repaint for the symbology choice and one for the subset choice.
    EXPECT_EQ(host.repaints, repaints + 2);
}

// The focus passing through a number box the user did not type into writes nothing back, even where the
// box shows a value the barcode no longer has: the box shows the barcode's value again.
TEST(BarcodePanelTest, ANumberBoxPassedThroughWritesNothingBack)
{
    PanelTestHost host;
    CBarcode* barcode = host.Add(std::make_unique<CBarcode>(LabelPoint(1, 1)));
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    // Written to the object after the build, so the boxes still show the values of the build.
    barcode->m_origin = LabelPoint(25.4, 12.7);
    barcode->m_width = 50.8;
    barcode->SetHeight(20.32);
    for (const char* caption : {"X:", "Y:", "Width:", "Height:"})
        LoseFocus(BoxAfter(host.area, caption));
    EXPECT_EQ(barcode->m_origin.x, 25.4);
    EXPECT_EQ(barcode->m_origin.y, 12.7);
    EXPECT_EQ(barcode->m_width, 50.8);
    EXPECT_EQ(barcode->m_height, 20.32);
    // Each box is rewritten from the object, with two decimals.
    EXPECT_EQ(BoxAfter(host.area, "Width:")->GetValue(), "50.80");
    EXPECT_EQ(BoxAfter(host.area, "Height:")->GetValue(), "20.32");
}

TEST(BarcodePanelTest, TwoDimensionalOptionsReachTheSymbol)
{
    PanelTestHost host;
    CBarcode* barcode = host.Add(std::make_unique<CBarcode>(LabelPoint(0.5, 0.5)));
    barcode->m_data = wxT("Panel option test 0123456789");
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    // The PDF417 row was built, so the stored 0 of a new barcode is now the automatic level.
    EXPECT_EQ(barcode->m_option1, Pdf417AutomaticLevel);

    // QR Code starts at "Auto"; the H30 and "57 x 57" items then store 4 in m_option1 and 10 in
    // m_option2.
    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_QR_CODE));
    EXPECT_EQ(ChooserAfter(host, "Error Correction Level:")->GetStringSelection(), "Auto");
    ChooseCaption(ChooserAfter(host, "Error Correction Level:"), "H30");
    ChooseCaption(ChooserAfter(host, "Format:"), "57 x 57");
    EXPECT_EQ(barcode->m_option1, 4);
    EXPECT_EQ(barcode->m_option2, 10);
    ScanResult scan = DrawAndScan(*barcode);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.text, "Panel option test 0123456789");
    // The decoder reports level H, so the chosen level reaches the encoder rather than staying in
    // the panel.
    EXPECT_EQ(scan.ecLevel, "H");

    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_DATA_MATRIX));
    // The shape radio buttons store 101 for "Rectangle" and 100 for "Square"; "Square" is chosen
    // last, so the format item is picked with the square shape.
    SelectRadio(FindLabelled(host.area, "Rectangle"));
    EXPECT_EQ(barcode->m_option3, 101);
    SelectRadio(FindLabelled(host.area, "Square"));
    EXPECT_EQ(barcode->m_option3, 100);
    ChooseCaption(ChooserAfter(host, "Format:"), "32 x 32");
    // Data Matrix's "32 x 32" stores 10, the same number QR Code's "57 x 57" stored in m_option2.
    EXPECT_EQ(barcode->m_option2, 10);
    scan = DrawAndScan(*barcode);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.text, "Panel option test 0123456789");

    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_AZTEC));
    ChooseCaption(ChooserAfter(host, "Aztec EC Level:"), "50%");
    // The "50%" item stores 11 in m_option1.
    EXPECT_EQ(barcode->m_option1, 11);
    scan = DrawAndScan(*barcode);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.text, "Panel option test 0123456789");

    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_PDF417));
    // Coming from Aztec, m_option1 held 11, so "Auto" is chosen explicitly here.
    ChooseCaption(ChooserAfter(host, "PDF417 EC Level:"), "Auto");
    ChooseCaption(ChooserAfter(host, "PDF417 Columns:"), "4");
    EXPECT_EQ(barcode->m_option1, Pdf417AutomaticLevel);
    scan = DrawAndScan(*barcode);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.text, "Panel option test 0123456789");
    EXPECT_EQ(barcode->m_option1, Pdf417AutomaticLevel); // automatic stays automatic
    EXPECT_GE(barcode->m_chosenLevel, 2);                // the choice, not the uncorrecting level 0

    // QR Code's "Auto" stores 0, which PDF417 would take as its uncorrecting level 0.
    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_QR_CODE));
    ChooseCaption(ChooserAfter(host, "Error Correction Level:"), "Auto");
    EXPECT_EQ(barcode->m_option1, 0);
    // Switching back must turn QR Code's stored 0 into Pdf417AutomaticLevel and show "Auto" in the
    // row.
    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_PDF417));
    EXPECT_EQ(barcode->m_option1, Pdf417AutomaticLevel);
    EXPECT_EQ(ChooserAfter(host, "PDF417 EC Level:")->GetStringSelection(), "Auto");

    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_QR_CODE));
    // The GS1 check box of QR Code writes m_gs1Mode.
    Check(FindLabelled(host.area, "GS1"), true);
    EXPECT_TRUE(barcode->m_gs1Mode);
}

// A look through the symbologies keeps what the user typed: UPC-A and EAN-13 draw its digits, completed
// with zeros, and Code 39 draws the text again.
TEST(BarcodePanelTest, ASymbologyRoundTripKeepsTheData)
{
    PanelTestHost host;
    CBarcode* barcode =
        host.Add(std::make_unique<CBarcode>(LabelPoint(0.5, 0.5), SYMBOLOGY_CODE39, wxT("ABCD1234")));
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    // The drawn digits are the "1234" of ABCD1234 completed with zeros, to 11 digits for UPC-A and
    // 12 for EAN-13.
    const std::pair<int, const char*> steps[] = {
        {SYMBOLOGY_UPCA, "12340000000"}, {SYMBOLOGY_EAN13, "123400000000"}, {SYMBOLOGY_CODE39, "ABCD1234"}};
    for (const auto& [symbology, drawn] : steps) {
        Choose(SymbologyChooser(host), SymbologyItemOf(symbology));
        const ScanResult scan = DrawAndScan(*barcode);
        ASSERT_TRUE(scan.ok) << symbology;
        // Only the drawn length is compared, which leaves out the check digit the scan adds.
        EXPECT_EQ(scan.text.substr(0, std::string(drawn).size()), drawn) << symbology;
        // The stored data and the box keep the typed text at every step; the digits exist only in
        // what is drawn.
        EXPECT_EQ(barcode->m_data, "ABCD1234");
        EXPECT_EQ(BoxAfter(host.area, "Text to encode:")->GetValue(), "ABCD1234");
    }
}

// A new barcode switched to Aztec Code draws at the level its row shows, "Auto Select", with no warning;
// a stored level that is really out of range still gets the builder's warning.
TEST(BarcodePanelTest, AztecStartsAtTheLevelOfAutoSelect)
{
    PanelTestHost host;
    CBarcode* barcode = host.Add(std::make_unique<CBarcode>(LabelPoint(0.5, 0.5)));
    barcode->m_data = wxT("Aztec level test");
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_AZTEC));
    // The Aztec row shows "Auto Select", and switching there stores 5 in m_option1.
    EXPECT_EQ(ChooserAfter(host, "Aztec EC Level:")->GetStringSelection(), "Auto Select");
    EXPECT_EQ(barcode->m_option1, 5);
    wxString status;
    // Everything sent to the status line is appended to `status`.
    InstallStatusLine([&status](const wxString& text) { status += text; });
    ScanResult scan = DrawAndScan(*barcode);
    EXPECT_TRUE(scan.ok);
    // Drawing at level 5 writes nothing to the status line.
    EXPECT_EQ(status, "");

    // Set directly, past what the panel offers, so the builder's own range check is what runs.
    barcode->m_option1 = 20;
    scan = DrawAndScan(*barcode);
    EXPECT_TRUE(scan.ok);
    EXPECT_NE(status.Find("503: Invalid error correction level - using default instead"), wxNOT_FOUND)
        << status;
    // Removes the handler before `status`, which the lambda holds by reference, goes out of scope.
    InstallStatusLine(nullptr);
}

TEST(BarcodePanelTest, TheChosenApplicationIdentifierShowsWholeUnderItsChooser)
{
    PanelTestHost host;
    // A narrow frame, so the long description of the chosen identifier has to wrap.
    host.m_frame->SetClientSize(320, 700);
    CBarcode* barcode = host.Add(std::make_unique<CBarcode>(LabelPoint(1, 1), SYMBOLOGY_GS1_128, wxT("")));
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    host.area->Layout();
    wxWindow* chooser = ChooserAfter(host, "Application Identifier:");
    // The chosen line is the first static text beside the chooser that is not its caption.
    auto chosenLine = [&]() -> wxStaticText* {
        for (wxStaticText* line : FindAll<wxStaticText>(chooser->GetParent()))
            if (line->GetLabel() != wxT("Application Identifier:"))
                return line;
        return nullptr;
    };
    ASSERT_NE(chosenLine(), nullptr);
    // No identifier is chosen yet, so the line is hidden.
    EXPECT_FALSE(Visible(chosenLine(), host.area));

    ChooseCaption(chooser,
                  wxT("(393n)   Amount payable for a Trade Item, with ISO currency code, 3 to 18 digits"));
    wxStaticText* line = chosenLine();
    ASSERT_TRUE(Visible(line, host.area));
    wxString shown = line->GetLabel();
    // Line breaks become spaces, so the comparison ignores where the wrapping broke the text.
    shown.Replace(wxT("\n"), wxT(" "));
    EXPECT_EQ(shown, wxT("(393n)   Amount payable for a Trade Item, with ISO currency code, 3 to 18 digits"));
    // The label must have been wrapped, fit the chooser's width and end inside the area.
    EXPECT_GT(line->GetLabel().Freq('\n'), 0) << "wrapped to the chooser's width";
    EXPECT_LE(line->GetBestSize().x, chooser->GetSize().x);
    EXPECT_LE(line->GetRect().GetRight(), host.area->GetClientSize().x);

    // Item 0 hides the line again.
    Choose(chooser, 0);
    EXPECT_FALSE(Visible(line, host.area));
}

TEST(BarcodePanelTest, DataEntryRows)
{
    PanelTestHost host;
    CBarcode* barcode = host.Add(std::make_unique<CBarcode>(LabelPoint(1, 1), SYMBOLOGY_GS1_128, wxT("")));
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    wxTextCtrl* text = BoxAfter(host.area, "Text to encode:");
    wxStaticText* message = nullptr;
    // The message line is the last static text under the text box's parent.
    for (wxStaticText* label : FindAll<wxStaticText>(text->GetParent()))
        message = label; // the last one of the block
    // Choosing AI 17 puts its example text and a line break into the box, but the object is not
    // written until Enter or focus loss.
    ChooseCaption(ChooserAfter(host, "Application Identifier:"), wxT("17\t   Expiration date (YYMMDD)"));
    EXPECT_EQ(text->GetValue(), "(17)280630\n");
    EXPECT_EQ(barcode->m_data, ""); // stored on Enter or focus loss
    // Going back to item 0 leaves the box's text alone.
    Choose(ChooserAfter(host, "Application Identifier:"), 0);
    EXPECT_EQ(text->GetValue(), "(17)280630\n");
    PressEnter(text, wxT("(01)123"));
    EXPECT_EQ(barcode->m_data, "(01)123");
    // The short "(01)123" is still stored, and the message line reports its length.
    EXPECT_EQ(message->GetLabel(), "Invalid data length for AI 01");
    // ChangeValue sends no text event, so only the focus loss below can store this value.
    text->ChangeValue(wxT("(01)09506000134352"));
    LoseFocus(text);
    EXPECT_EQ(barcode->m_data, "(01)09506000134352");
    // Valid data clears the message.
    EXPECT_EQ(message->GetLabel(), "");

    // The "Magic Keyboard" toggle shows and hides the FNC1 button.
    Toggle(FindLabelled(host.area, "Magic Keyboard"), true);
    EXPECT_TRUE(Visible(FindLabelled(host.area, "FNC1"), host.area));
    text->SetInsertionPoint(0);
    // The FNC1 button writes its marker into the box; the expected value pins where it lands after
    // the insertion point was set to 0.
    Click(FindLabelled(host.area, "FNC1"));
    EXPECT_EQ(text->GetValue(), "(01)09506000134352&#247;");
    Toggle(FindLabelled(host.area, "Magic Keyboard"), false);
    EXPECT_FALSE(Visible(FindLabelled(host.area, "FNC1"), host.area));

    // The add-on takes two or five digits, typed or pasted.
    Choose(SymbologyChooser(host), SymbologyItemOf(SYMBOLOGY_EAN13));
    // Set after the switch, so the EAN-13 symbol has twelve digits to draw.
    barcode->m_data = wxT("590123412345");
    wxTextCtrl* addon = BoxAfter(host.area, "Addon:");
    // SetValue sends a text event, as typing or pasting would; a single digit is neither two nor
    // five digits, so no add-on is stored.
    addon->SetValue(wxT("1"));
    EXPECT_TRUE(barcode->m_supplement.empty());
    addon->SetValue(wxT("1a2b3c4d5e6")); // a paste passes no character filter
    // Non-digits are dropped and the six digits left are cut to five.
    EXPECT_EQ(addon->GetValue(), "12345");
    EXPECT_EQ(barcode->m_supplement, "12345");
    // Four digits store no add-on.
    addon->SetValue(wxT("1234"));
    EXPECT_TRUE(barcode->m_supplement.empty());
    addon->SetValue(wxT("12"));
    EXPECT_EQ(barcode->m_supplement, "12");
    // Decode is called directly with EAN-13 named, unlike DrawAndScan; the expected text is the 12
    // stored digits with their check digit 7, a space, and the add-on "12".
    const ScanResult scan = Decode(GreyFromImage(DrawBarcodeImage(*barcode, 300.0, 0.3)),
                                   ZXing::BarcodeFormat::EAN13, true, true);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.text, "5901234123457 12");
}

TEST(BarcodePanelTest, AngleAndTypedNumbersUnderACommaLocale)
{
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    PanelTestHost host;
    CBarcode* barcode = host.Add(std::make_unique<CBarcode>(LabelPoint(1.25, 2)));
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    // Numbers are shown with a point even under the comma locale.
    EXPECT_EQ(BoxAfter(host.area, "X:")->GetValue(), "1.25");
    EXPECT_EQ(BoxAfter(host.area, "Point Size:")->GetValue(), "12.0");

    PressEnter(BoxAfter(host.area, "Width:"), wxT("1.5"));
    EXPECT_EQ(barcode->m_width, 1.5);
    PressEnter(BoxAfter(host.area, "Width:"), wxT("0.01"));
    // 0.01 is raised to the floor of 0.1 and shown as "0.10".
    EXPECT_EQ(barcode->m_width, 0.1);
    EXPECT_EQ(BoxAfter(host.area, "Width:")->GetValue(), "0.10");
    PressEnter(BoxAfter(host.area, "Y:"), wxT("2,5"));
    // "2,5" leaves y at 2.0, which is also its value from the constructor, and the box is
    // rewritten as "2.00".
    EXPECT_EQ(barcode->m_origin.y, 2.0);
    EXPECT_EQ(BoxAfter(host.area, "Y:")->GetValue(), "2.00");
    PressEnter(BoxAfter(host.area, "Point Size:"), wxT("100"));
    // 100 is lowered to 72.
    EXPECT_EQ(barcode->m_fontSize, 72.0);

    LogCollector log;
    // Lets every level through, so the warnings below are not filtered before they reach the
    // collector.
    wxLog::SetLogLevel(wxLOG_Max);
    PressEnter(BoxAfter(host.area, "Angle:"), wxT("361"));
    PressEnter(BoxAfter(host.area, "Angle:"), wxT("-"));
    wxLog::FlushActive();
    // Neither rejected entry changes the angle from 0.
    EXPECT_EQ(barcode->m_angle, 0.0);
    EXPECT_TRUE(log.Holds(wxLOG_Warning, "Angle must be between -360 and 360."));
    EXPECT_TRUE(log.Holds(wxLOG_Warning, "Invalid number format for angle."));
    PressEnter(BoxAfter(host.area, "Angle:"), wxT("-360"));
    // -360 is taken, the end of the allowed range.
    EXPECT_EQ(barcode->m_angle, -360.0);
    Click(ButtonAfter(host.area, "Angle:", "-"));
    // The "-" button steps by 1.0 and the box shows the result with two decimals.
    EXPECT_EQ(barcode->m_angle, -361.0);
    EXPECT_EQ(BoxAfter(host.area, "Angle:")->GetValue(), "-361.00");
}

TEST(BarcodePanelTest, FontChooserTakesOnlyFacesWithAFile)
{
    PanelTestHost host;
    CBarcode* barcode = host.Add(std::make_unique<CBarcode>(LabelPoint(1, 1)));
    // Bold, so the font dialog's preset must start bold.
    barcode->m_bold = true;
    BuildBarcodePanel(&host, host.area, barcode, true, wxString());
    // Records message boxes instead of showing them.
    PromptRecorder prompts;
    wxWindow* select = FindLabelled(host.area, "Select Font");
    // An empty answer stands for pressing Cancel.
    host.fontAnswer.clear(); // Cancel
    Click(select);
    ASSERT_NE(host.lastFontPreset, nullptr);
    EXPECT_EQ(host.lastFontPreset->GetInitialFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // The preset also carries the barcode's point size of 12.
    EXPECT_EQ(host.lastFontPreset->GetInitialFont().GetPointSize(), 12);
    host.fontAnswer = wxT("No Such Face 42");
    Click(select);
    // A face with no font file is refused, and the face stays "Arial".
    EXPECT_EQ(barcode->m_fontFace, "Arial");
    // The generic families GTK's chooser offers are drawn with the face fontconfig gives them.
    for (const wxChar* generic : {wxT("Serif"), wxT("Monospace")}) {
        host.fontAnswer = generic;
        Click(select);
        EXPECT_EQ(barcode->m_fontFace, generic);
    }
    host.fontAnswer = wxT("DejaVu Sans");
    const int repaints = host.repaints;
    Click(select);
    // Only the refused face raised a prompt; Cancel, the generic families and DejaVu Sans raised
    // none.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_ERROR);
    EXPECT_EQ(prompts.messages[0].message, "Font file for 'No Such Face 42' not found!");
    EXPECT_EQ(barcode->m_fontFace, "DejaVu Sans");
    EXPECT_EQ(BoxAfter(host.area, "HR Font:")->GetValue(), "DejaVu Sans");
    // Taking the font repaints once.
    EXPECT_EQ(host.repaints, repaints + 1);
}

TEST(BarcodePanelTest, Screenshots)
{
    // One fresh host per symbology, so each picture shows the panel for just that choice.
    for (const auto& [symbology, name] : {std::make_pair(SYMBOLOGY_CODE39, "barcode_panel_code39"),
                                          std::make_pair(SYMBOLOGY_QR_CODE, "barcode_panel_qrcode")}) {
        PanelTestHost host;
        CBarcode* barcode = host.Add(std::make_unique<CBarcode>(LabelPoint(1, 1)));
        BuildBarcodePanel(&host, host.area, barcode, true, wxString());
        Choose(SymbologyChooser(host), SymbologyItemOf(symbology));
        SaveScreenshot(host, name);
    }
}
} // namespace

namespace
{
// Rebuilding the panel, or converting its object, while one of its boxes has the keyboard focus: the
// box's focus-loss handler may run while the panel is being destroyed, and must find what it holds.
TEST(BarcodePanelTest, RebuildAndConvertWhileABoxHasTheFocus)
{
    PanelTestHost host;
    // GS1-128 gives the panel its data-entry block as well as its number boxes.
    CBarcode* barcode =
        host.Add(std::make_unique<CBarcode>(LabelPoint(1, 1), SYMBOLOGY_GS1_128, wxT("(01)1")));
    for (const char* focused : {"Text to encode:", "Width:", "Angle:"}) {
        BuildBarcodePanel(&host, host.area, barcode, true, wxString());
        // Other tests' windows share the display and may hold the focus for a while: ask again until the
        // box has it. The wait ends as soon as it does; its limit only ends a wait that a busy machine
        // would not end either.
        wxTextCtrl* box = BoxAfter(host.area, focused);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (wxWindow::FindFocus() != box && std::chrono::steady_clock::now() < deadline) {
            host.m_frame->Raise();
            box->SetFocus();
            PumpEvents();
            wxMilliSleep(10);
        }
        // EXPECT rather than ASSERT, so the rebuild below still runs when the focus never arrived.
        EXPECT_EQ(wxWindow::FindFocus(), box) << focused;
        // Rebuilt while the box has the focus, so its focus-loss handler can run while its panel
        // is being destroyed.
        BuildBarcodePanel(&host, host.area, barcode, true, wxString());
        // Lets the queued focus events run before the next round.
        PumpEvents();
    }
    // None of the focus-loss handlers changed the data.
    EXPECT_EQ(barcode->m_data, "(01)1");
    // Converting the object to nothing removes it from the design while the last built panel is
    // still up.
    host.ReplaceObject(barcode, nullptr);
    // Runs any handler queued by the removal before the design is checked.
    PumpEvents();
    EXPECT_TRUE(host.design.empty());
}
} // namespace
