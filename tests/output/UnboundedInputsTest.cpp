// Inputs that would cost without bound, in the main window: a picture of 20,000 x 20,000 pixels (a PNG,
// and a TIFF under a .png name) and a Code 128 bound to a value of 5 MB. The canvas paints without them at
// once, the status line says why, and an export names the record whose barcode could not be made. The
// work is bounded by counting it, or by the processor time it takes, measured in this process: a window's
// test cannot fork its connection to the display.

#include <cstdio>
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include "OutputTestSupport.h"
#include "app/window/FrameFixture.h"
#include "data/DataTestSupport.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "objects/CPicture.h"
#include "objects/LayoutSettings.h"
#include "objects/pictures/KeptPictures.h"
#include "support/CpuTime.h"
#include "support/LargePng.h"
#include "support/LargeTiff.h"
#include "support/PdfRender.h"

namespace
{
// Processor time for a paint and for the image export of three labels with the 5 MB value: ten times
// and more what they take on a quiet machine (about 250 and 200 ms, the value copied on its way).
constexpr long PaintMilliseconds = 3000;
constexpr long ExportMilliseconds = 3000;

class UnboundedInputsTest : public FrameTest
{
  protected:
    UnboundedInputsTest()
    {
        m_folder = wxString::FromUTF8(TemporaryPath("-unbounded"));
        wxMkdir(m_folder);
    }
    ~UnboundedInputsTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    // Paints the canvas and returns the processor time it took, in milliseconds.
    long TimedPaint()
    {
        const long start = ProcessCpuMilliseconds();
        Paint();
        return ProcessCpuMilliseconds() - start;
    }
    wxString StatusText() const { return m_frame->m_infoText->GetValue(); }

    wxString m_folder;
};

} // namespace

TEST_F(UnboundedInputsTest, HugePictureIsRefusedAndThePaintStaysQuick)
{
    const wxString png = m_folder + wxT("/huge.png");
    ASSERT_TRUE(WriteWhitePng(png, 20000));
    const wxString tiff = m_folder + wxT("/scan.png");
    ASSERT_TRUE(WriteWhiteTiff(tiff, 20000));
    Build();
    OneLabelSheets(4);
    LayOut(false);
    // The TIFF, whatever its name says, is no format a picture decodes.
    const std::pair<wxString, const wxChar*> files[] = {{png, wxT("20000 x 20000 pixels")},
                                                        {tiff, wxT("is not a PNG, JPEG or BMP picture")}};
    for (const auto& [huge, reason] : files) {
        m_frame->m_objects.clear();
        m_frame->m_infoText->Clear();
        auto picture = std::make_unique<CPicture>(LabelPoint(2, 2), 20, 20);
        picture->SetImagePath(huge);
        EXPECT_FALSE(picture->m_bitmap.IsOk());
        m_frame->m_objects.push_back(std::move(picture));
        // Refused once: the paint neither checks nor decodes the file again.
        const KeptPictures& kept = KeptPictures::Shared();
        const long long checks = kept.Checks();
        const long long decodes = kept.Decodes();
        Paint();
        EXPECT_EQ(kept.Checks(), checks);
        EXPECT_EQ(kept.Decodes(), decodes);
        EXPECT_NE(StatusText().Find(reason), wxNOT_FOUND) << StatusText();
    }
}

TEST_F(UnboundedInputsTest, FiveMegabyteValueOfACode128IsRefusedAsItsRecordsFailedSymbol)
{
    Build();
    OneLabelSheets(3);
    ExportFolder = m_folder;
    LayOut(false);
    ColumnBinding column(0, wxT("note"), COLUMN_TEXT);
    column.bSelected = true;
    column.pPool = MakeTextStore({wxString(wxT('7'), 5 * 1024 * 1024), wxT("R1"), wxT("R2")});
    m_frame->m_columnBindings.push_back(std::move(column));
    auto barcode = MakeBarcodeWithDataSource(LabelPoint(2, 4), {});
    barcode->m_symbology = SYMBOLOGY_CODE128;
    barcode->m_width = 50;
    barcode->m_height = 20;
    m_frame->SetBarcodeFormula(*barcode, wxT("[note]"));
    m_frame->m_objects.push_back(std::move(barcode));

    const long paint = TimedPaint();
    std::printf("a paint with a 5 MB bound value took %ld ms of processor time\n", paint);
    EXPECT_LT(paint, PaintMilliseconds);
    EXPECT_NE(StatusText().Find(wxT("Data too long: 5242880 characters")), wxNOT_FOUND) << StatusText();

    wxCommandEvent click(wxEVT_BUTTON, ID_EXPORT_IMAGES);
    const long start = ProcessCpuMilliseconds();
    m_frame->OnExportImages(click);
    const long exported = ProcessCpuMilliseconds() - start;
    std::printf("the image export of three labels took %ld ms of processor time\n", exported);
    EXPECT_LT(exported, ExportMilliseconds);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    const wxString message = m_messages.Messages()[0].text;
    EXPECT_EQ(m_messages.Messages()[0].caption, wxT("Export Incomplete"));
    EXPECT_NE(
        message.Find(wxT("Label 1 (record index 0): Data too long: 5242880 characters, more than the 1000 "
                         "a linear barcode can carry")),
        wxNOT_FOUND)
        << message;
    EXPECT_EQ(message.Find(wxT("record index 1")), wxNOT_FOUND) << message;
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(m_folder, &files, wxT("*.png")), 3u);
}
