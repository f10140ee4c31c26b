/*
 * Checks the text, data-bound text and picture property panels by sending them simulated user
 * events and reading the objects' fields, the boxes' text, the host's repaint count and the
 * recorded prompts and log. The picture tests write image files into the temporary directory, made
 * from a generated gradient by cutting them short, flipping bytes or rewriting the header's size
 * fields. Each file must either load, or be refused with a message naming it while the earlier
 * picture stays in place, and in both cases it must not stay open. The last test checks the image
 * file filter and the extension test without a window.
 */
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <zlib.h>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tglbtn.h>

#include "PanelTestHost.h"
#include "data/DataTestSupport.h"
#include "data/bound/CTTFWithDatasource.h"
#include "data/bound/DataBoundStores.h"
#include "objects/CPicture.h"
#include "objects/CTruetypeFont.h"
#include "panels/DataTextPanel.h"
#include "panels/PicturePanel.h"
#include "panels/TextPanel.h"
#include "panels/logic/PictureFiles.h"
#include "support/PromptRecorder.h"

namespace
{
TEST(TextPanelTest, TextFaceSizeStylesAndAngle)
{
    PanelTestHost host;
    CTruetypeFont* text = host.Add(
        std::make_unique<CTruetypeFont>(LabelPoint(0.5, 0.25), wxT("DejaVu Sans"), 6.5f, wxT("quick")));
    BuildTextPanel(&host, host.area, text);
    EXPECT_NE(FindLabelled(host.area, "TrueType Font Properties"), nullptr);
    EXPECT_EQ(BoxAfter(host.area, "Size:")->GetValue(), "6.5");
    EXPECT_EQ(BoxAfter(host.area, "Coordinate Y:")->GetValue(), "0.25");

    // Both ways of committing text are covered: Enter commits even an empty text, and losing focus
    // commits a box changed without an event.
    PressEnter(BoxAfter(host.area, "Text:"), wxT(""));
    EXPECT_EQ(text->m_text, "");
    BoxAfter(host.area, "Text:")->ChangeValue(wxT("brown fox"));
    LoseFocus(BoxAfter(host.area, "Text:"));
    EXPECT_EQ(text->m_text, "brown fox");

    // One step down from 6.5 gives 6.0, and after a second step the box is still expected to read
    // 6.0.
    Click(ButtonAfter(host.area, "Size:", "-"));
    EXPECT_EQ(text->m_pointSize, 6.0);
    Click(ButtonAfter(host.area, "Size:", "-"));
    EXPECT_EQ(BoxAfter(host.area, "Size:")->GetValue(), "6.0");
    BoxAfter(host.area, "Size:")->ChangeValue(wxT("20")); // the steps read the object, not the box
    // The object is set to 12 while the box says 20, so reaching 13 shows the step adds one to the
    // object's value.
    text->m_pointSize = 12;
    Click(ButtonAfter(host.area, "Size:", "+"));
    EXPECT_EQ(text->m_pointSize, 13.0);

    // Each toggle repaints once: three toggles give three repaints, and Bold ends off because it
    // was released.
    const int repaints = host.repaints;
    Toggle(FindLabelled(host.area, "Bold"), true);
    Toggle(FindLabelled(host.area, "Strike"), true);
    Toggle(FindLabelled(host.area, "Bold"), false);
    EXPECT_FALSE(text->m_bold);
    EXPECT_TRUE(text->m_strikeThrough);
    EXPECT_EQ(host.repaints, repaints + 3);

    // Entering 1000 is expected to store 999.
    PressEnter(BoxAfter(host.area, "Coordinate X:"), wxT("1000"));
    EXPECT_EQ(text->m_position.x, 999.0);

    // A step up from 360 is shown with two decimals; entering 361 then logs the range warning, and
    // the test still expects 361 to be stored.
    text->m_angle = 360;
    Click(ButtonAfter(host.area, "Angle:", "+"));
    EXPECT_EQ(BoxAfter(host.area, "Angle:")->GetValue(), "361.00");
    LogCollector log;
    PressEnter(BoxAfter(host.area, "Angle:"), wxT("361"));
    // Flushes the active log so the warning has reached the collector before it is checked.
    wxLog::FlushActive();
    EXPECT_TRUE(log.Holds(wxLOG_Warning, "Angle must be between -360 and 360."));
    EXPECT_EQ(text->m_angle, 361.0);
    PressEnter(BoxAfter(host.area, "Angle:"), wxT("90"));
    EXPECT_EQ(text->m_angle, 90.0);

    // A face with no font file gives one error prompt and leaves the face as it was; the next
    // answer is taken and shown in the Font box.
    PromptRecorder prompts;
    host.fontAnswer = wxT("Nonexistent Face");
    Click(FindLabelled(host.area, "Select Font..."));
    EXPECT_EQ(text->m_faceName, "DejaVu Sans");
    host.fontAnswer = wxT("Liberation Serif");
    Click(FindLabelled(host.area, "Select Font..."));
    EXPECT_EQ(text->m_faceName, "Liberation Serif");
    EXPECT_EQ(BoxAfter(host.area, "Font:")->GetValue(), "Liberation Serif");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_EQ(prompts.messages[0].message, "Font file for 'Nonexistent Face' not found!");
    SaveScreenshot(host, "text_panel");
}

TEST(TextPanelTest, DataBoundTextPanel)
{
    PanelTestHost host;
    CTTFWithDatasource* text = host.Add(MakeTTFWithDatasource(LabelPoint(0.3, 0.6), DataBoundStores()));
    BuildDataTextPanel(&host, host.area, text);
    EXPECT_EQ(FindLabelled(host.area, "Text:"), nullptr);
    // The boxes show two decimals: the width reads 1.00 and the coordinate 0.30.
    EXPECT_EQ(BoxAfter(host.area, "Width:")->GetValue(), "1.00");
    EXPECT_EQ(BoxAfter(host.area, "Height:")->GetValue(), "0.62");
    EXPECT_EQ(BoxAfter(host.area, "Coordinates:")->GetValue(), "0.30");
    Click(ButtonAfter(host.area, "Size:", "+"));
    EXPECT_EQ(text->m_pointSize, 13.0);
    Toggle(FindLabelled(host.area, "Italic"), true);
    EXPECT_TRUE(text->m_italic);
    Click(ButtonAfter(host.area, "Angle:", "-"));
    EXPECT_EQ(text->m_angle, -1.0);
    SaveScreenshot(host, "data_text_panel");
}

TEST(PicturePanelTest, SizeStepsAngleAndFile)
{
    PanelTestHost host;
    CPicture* picture = host.Add(std::make_unique<CPicture>(LabelPoint(0.2, 0.3), 1.0, 0.5));
    const wxString first = wxString::FromUTF8(QUILLON_SOURCE_DIR) + wxT("/image/logo.png");
    picture->SetImagePath(first);
    ASSERT_TRUE(picture->m_bitmap.IsOk());
    BuildPicturePanel(&host, host.area, picture);
    EXPECT_NE(FindLabelled(host.area, "Image Properties"), nullptr);
    // Ten steps from 1.0 reach 1.104622, which is 1.01 to the tenth power, so each step here
    // scales the width by 1.01; the box rounds it to 1.10.
    for (int i = 0; i < 10; ++i)
        Click(ButtonAfter(host.area, "Width:", "+"));
    EXPECT_NEAR(picture->m_width, 1.104622, 1e-6);
    EXPECT_EQ(BoxAfter(host.area, "Width:")->GetValue(), "1.10");
    // The height is set just above 0.01, and two steps down are expected to leave it as it was.
    picture->m_height = 0.0101;
    Click(ButtonAfter(host.area, "Height:", "-"));
    Click(ButtonAfter(host.area, "Height:", "-"));
    EXPECT_EQ(picture->m_height, 0.0101); // stops above zero
    PressEnter(BoxAfter(host.area, "Angle:"), wxT("45"));
    EXPECT_EQ(picture->m_angle, 45.0);

    // Browse chooses the picture, with its checks: the path box shows the path and takes no typing.
    EXPECT_FALSE(BoxAfter(host.area, "Image Path:")->IsEditable());
    PromptRecorder prompts; // its file answer starts empty: Cancel
    Click(FindLabelled(host.area, "Browse..."));
    EXPECT_EQ(BoxAfter(host.area, "Image Path:")->GetValue(), picture->m_imagePath);
    // A file that is no picture keeps the old picture and path and says why.
    const wxString notPicture = wxFileName::CreateTempFileName(wxT("notpicture"));
    const wxString before = picture->m_imagePath;
    prompts.fileAnswer = notPicture;
    Click(FindLabelled(host.area, "Browse..."));
    EXPECT_EQ(picture->m_imagePath, before);
    EXPECT_EQ(BoxAfter(host.area, "Image Path:")->GetValue(), before);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_TRUE(prompts.messages[0].message.StartsWith("The file '")) << prompts.messages[0].message;
    wxRemoveFile(notPicture);

    // An upper-case extension is a picture file like any other.
    const wxString upper = wxFileName::GetTempDir() + wxT("/PanelTestLogo.PNG");
    ASSERT_TRUE(wxCopyFile(first, upper));
    prompts.fileAnswer = upper;
    const int repaints = host.repaints;
    Click(FindLabelled(host.area, "Browse..."));
    EXPECT_EQ(picture->m_imagePath, upper);
    EXPECT_EQ(BoxAfter(host.area, "Image Path:")->GetValue(), upper);
    EXPECT_EQ(host.repaints, repaints + 1);
    wxRemoveFile(upper);
    // The first file request records the dialog's title and the filter it offered.
    ASSERT_FALSE(prompts.fileRequests.empty());
    EXPECT_EQ(prompts.fileRequests[0].message, "Open Image");
    EXPECT_EQ(prompts.fileRequests[0].wildcard, ImageFileFilter);
    SaveScreenshot(host, "picture_panel");
}

// The file's bytes of a 400 x 300 gradient saved in the type given.
std::vector<unsigned char> GradientBytes(wxBitmapType type)
{
    // Each pixel's red follows x and green follows y, with blue fixed at 90; pixel (200, 150) gets
    // red 51000 / 400 = 127 and green 38250 / 300 = 127.
    wxImage image(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            image.SetRGB(x, y, x * 255 / 400, y * 255 / 300, 90);
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type));
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The bytes with 60000 put as a 32-bit number at each offset, most significant byte first or last.
std::vector<unsigned char> WithSixtyThousand(std::vector<unsigned char> bytes,
                                             std::initializer_list<int> offsets, bool bigEndian)
{
    // Each offset gets four bytes: with bigEndian the shifts are 24, 16, 8, 0, giving 00 00 EA 60
    // for 60000; otherwise the order is reversed, 60 EA 00 00.
    for (int at : offsets)
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(60000u >> (8 * (bigEndian ? 3 - i : i)));
    return bytes;
}

// The PNG with its header made to say 60000 x 60000 pixels, its checksum mended.
std::vector<unsigned char> HugePng(const std::vector<unsigned char>& whole)
{
    // After PNG's 8-byte signature, the IHDR chunk's 4-byte length and its 4-byte type, offsets 16
    // and 20 hold the width and the height, both high byte first.
    std::vector<unsigned char> png = WithSixtyThousand(whole, {16, 20}, true);
    // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and is stored
    // high byte first at 29, right after them, so the file fails on its size and not on a
    // checksum.
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    return png;
}

// The JPEG with its frame made to say 60000 x 60000 pixels.
std::vector<unsigned char> HugeJpeg(std::vector<unsigned char> jpeg)
{
    // Starts after the two-byte start marker and finds the first baseline or progressive frame
    // marker; height and width follow the marker, the length and the precision at offsets 5 and 7.
    // The bytes EA 60 are 60000, high byte first. The bound keeps the writes inside the data, and
    // only the first frame is changed.
    for (std::size_t at = 2; at + 9 < jpeg.size(); ++at)
        if (jpeg[at] == 0xFF && (jpeg[at + 1] == 0xC0 || jpeg[at + 1] == 0xC2)) {
            for (std::size_t side : {at + 5, at + 7}) {
                jpeg[side] = 0xEA;
                jpeg[side + 1] = 0x60;
            }
            break;
        }
    return jpeg;
}

// The number of this process's open files that are the path.
int OpenCopies(const wxString& path)
{
    int open = 0;
    // Checks descriptors 0 to 1023: readlink fails for a closed one, and it does not
    // null-terminate, so the target is built from the returned length.
    for (int fd = 0; fd < 1024; ++fd) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        open += length > 0 && std::string(target, length) == path.utf8_string();
    }
    return open;
}

// PNG, JPEG and BMP files cut short, with bytes flipped in the middle, or whose header says 60000 x 60000
// pixels, chosen with Browse: each is loaded or refused with a message that names it, the picture before
// it kept, and the file is not left open.
TEST(PicturePanelTest, DamagedFilesAreRefusedOrLoadedAndNotHeld)
{
    PanelTestHost host;
    CPicture* picture = host.Add(std::make_unique<CPicture>(LabelPoint(0.2, 0.3), 1.0, 0.5));
    const wxString first = wxString::FromUTF8(QUILLON_SOURCE_DIR) + wxT("/image/logo.png");
    picture->SetImagePath(first);
    BuildPicturePanel(&host, host.area, picture);
    PromptRecorder prompts;

    struct Kind {
        const char* extension;
        wxBitmapType type;
    };
    for (const Kind& kind :
         {Kind{"png", wxBITMAP_TYPE_PNG}, Kind{"jpg", wxBITMAP_TYPE_JPEG}, Kind{"bmp", wxBITMAP_TYPE_BMP}}) {
        const std::vector<unsigned char> whole = GradientBytes(kind.type);
        std::vector<unsigned char> flipped = whole;
        // Inverts 64 bytes starting at the middle of the file, keeping its length.
        for (std::size_t i = whole.size() / 2; i < whole.size() / 2 + 64; ++i)
            flipped[i] ^= 0xFF;
        // Four damages per kind: the first half, only the first 20 bytes, the flipped copy, and a
        // header claiming 60000 by 60000, which for BMP is the little-endian width and height at
        // 18 and 22.
        const std::vector<std::pair<const char*, std::vector<unsigned char>>> damaged = {
            {"cut-short", std::vector<unsigned char>(whole.begin(), whole.begin() + whole.size() / 2)},
            {"cut-in-header", std::vector<unsigned char>(whole.begin(), whole.begin() + 20)},
            {"flipped", flipped},
            {"huge", kind.type == wxBITMAP_TYPE_PNG   ? HugePng(whole)
                     : kind.type == wxBITMAP_TYPE_BMP ? WithSixtyThousand(whole, {18, 22}, false)
                                                      : HugeJpeg(whole)},
        };
        for (const auto& [name, bytes] : damaged) {
            const wxString path =
                wxFileName::GetTempDir() + wxString::Format(wxT("/panel-%s.%s"), name, kind.extension);
            SCOPED_TRACE(path);
            {
                wxFFile file(path, wxT("wb"));
                ASSERT_EQ(file.Write(bytes.data(), bytes.size()), bytes.size());
            }
            // Starting from the logo for each file keeps an accepted damaged file from being the
            // picture the next case must keep.
            picture->SetImagePath(first);
            prompts.messages.clear();
            prompts.fileAnswer = path;
            Click(FindLabelled(host.area, "Browse..."));
            // Either outcome passes: a loaded file must give a valid bitmap and no message; a
            // refused one must keep the logo and give exactly one message naming the path in
            // quotes.
            if (picture->m_imagePath == path) {
                EXPECT_TRUE(picture->m_bitmap.IsOk());
                EXPECT_TRUE(prompts.messages.empty());
            } else {
                EXPECT_EQ(picture->m_imagePath, first);
                EXPECT_TRUE(picture->m_bitmap.IsOk());
                ASSERT_EQ(prompts.messages.size(), 1u);
                EXPECT_TRUE(prompts.messages[0].message.StartsWith(wxT("The picture '") + path + wxT("'")))
                    << prompts.messages[0].message;
            }
            // Points the picture back at the logo before counting, so a count of zero means
            // nothing holds the damaged file.
            picture->SetImagePath(first);
            EXPECT_EQ(OpenCopies(path), 0);
            wxRemoveFile(path);
        }
    }
}

TEST(PicturePanelTest, FileFilterOffersUpperCaseAndJpeg)
{
    // The filter starts with its description and pattern list, followed by '|' and the patterns,
    // each in lower and upper case.
    EXPECT_TRUE(ImageFileFilter.StartsWith(wxT("Image files (*.png;*.jpg;*.jpeg;*.bmp)|")));
    for (const char* pattern : {"*.png", "*.PNG", "*.jpg", "*.JPG", "*.jpeg", "*.JPEG", "*.bmp", "*.BMP"})
        EXPECT_TRUE(ImageFileFilter.AfterFirst('|').Contains(pattern)) << pattern;
    // The test expects extensions to match in any case, and GIF is not offered.
    EXPECT_TRUE(IsOfferedImageFile(wxT("/tmp/Photo.JPEG")));
    EXPECT_TRUE(IsOfferedImageFile(wxT("logo.Png")));
    EXPECT_FALSE(IsOfferedImageFile(wxT("logo.gif")));
}
} // namespace
