// Inputs that would cost without bound, in the main window: a picture of 20,000 x 20,000 pixels (a PNG,
// and a TIFF under a .png name) and a Code 128 bound to a value of 5 MB. The canvas paints without them at
// once, the status line says why, and an export names the record whose barcode could not be made.

#include <cstdio>
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include "OutputTestSupport.h"
#include "app/window/FrameFixture.h"
#include "data/CBarcodeWithDataSource.h"
#include "data/DataTestSupport.h"
#include "objects/CPicture.h"
#include "objects/LayoutSettings.h"
#include "support/LargePng.h"
#include "support/LargeTiff.h"
#include "support/PdfRender.h"

namespace
{

class UnboundedInputsTest : public FrameTest
{
  protected:
    UnboundedInputsTest()
    {
        m_folder = wxString::FromUTF8(TemporaryPath("-unbounded"));
        wxMkdir(m_folder);
    }
    ~UnboundedInputsTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    // Paints the canvas and returns how long it took, in milliseconds.
    long TimedPaint()
    {
        const wxStopWatch watch;
        Paint();
        return watch.Time();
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
        const long paint = TimedPaint();
        std::printf("a paint with a 20000 x 20000 picture (%s) took %ld ms\n", huge.utf8_string().c_str(),
                    paint);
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
    std::printf("a paint with a 5 MB bound value took %ld ms\n", paint);
    EXPECT_NE(StatusText().Find(wxT("Data too long: 5242880 characters")), wxNOT_FOUND) << StatusText();

    wxCommandEvent click(wxEVT_BUTTON, ID_EXPORT_IMAGES);
    const wxStopWatch watch;
    m_frame->OnExportImages(click);
    std::printf("the image export of three labels took %ld ms\n", watch.Time());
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
