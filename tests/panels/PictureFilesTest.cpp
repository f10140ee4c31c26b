// The check a chosen picture file passes before the picture takes it.

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "objects/CPicture.h"
#include "objects/pictures/KeptPictures.h"
#include "objects/pictures/PictureHeader.h"
#include "panels/logic/PictureFiles.h"
#include "support/AsNormalUser.h"
#include "support/LargePng.h"
#include "support/PdfRender.h"
#include "support/PictureMaking.h"

// A picture of 20,000 x 20,000 pixels is refused from its header, with its size and what to do, before
// anything decodes it.
TEST(PictureFilesTest, PicturesAboveThePixelBoundAreRefusedWithTheReason)
{
    wxInitAllImageHandlers(); // as the program does at start: a file's format is the handlers' finding
    const wxString huge = wxString::FromUTF8(TemporaryPath("_huge.png"));
    ASSERT_TRUE(WriteWhitePng(huge, 20000));
    wxString reason;
    EXPECT_FALSE(CanLoadImageFile(huge, wxSize(), reason));
    EXPECT_EQ(reason,
              wxT("The picture '") + huge +
                  wxT("' is too large: 20000 x 20000 pixels, more than 250 million in all. Scale it down "
                      "in an image editor and choose it again."));
    wxRemoveFile(huge);
    EXPECT_FALSE(CanLoadImageFile(huge, wxSize(), reason));
    EXPECT_EQ(reason, wxT("The picture file '") + huge + wxT("' does not exist."));
}

// A GIF named .png is refused as a picture refuses it, before any decoder sees it.
TEST(PictureFilesTest, OtherFormatsAreRefusedWithThePicturesReason)
{
    wxInitAllImageHandlers();
    const wxString gif = wxString::FromUTF8(TemporaryPath("_animation.png"));
    const unsigned char bytes[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0,    0, 0, 0x2C, 0,
                                   0,   0,   0,   1,   0,   1,   0, 0, 2, 2, 0x4C, 1, 0, 0x3B};
    {
        wxFFile file(gif, wxT("wb"));
        ASSERT_EQ(file.Write(bytes, sizeof bytes), sizeof bytes);
    }
    wxString reason, pictureReason;
    EXPECT_FALSE(CanLoadImageFile(gif, wxSize(), reason));
    EXPECT_TRUE(IsPictureTooLarge(gif, &pictureReason));
    EXPECT_EQ(reason, pictureReason);
    EXPECT_EQ(reason,
              wxT("The file '") + gif +
                  wxT("' is not a PNG, JPEG or BMP picture, and pictures can only be one of these. Save "
                      "it as PNG or JPEG in an image editor and choose it again."));
    wxRemoveFile(gif);
}

namespace
{
// An ordinary JPEG whose frame says 12 bits a sample.
PictureBytes TwelveBitJpeg()
{
    PictureBytes jpeg = MakeJpeg(JpegSpec());
    jpeg[JpegMarkerAt(jpeg, 0xC0, false) + 4] = 12;
    return jpeg;
}

// A JPEG cut halfway through its scan: its header reads whole, its decoding runs out of data.
PictureBytes CutShortJpeg()
{
    PictureBytes jpeg = MakeJpeg(JpegSpec());
    const size_t scan = JpegMarkerAt(jpeg, 0xDA, false);
    jpeg.resize(scan + (jpeg.size() - scan) / 2);
    return jpeg;
}

struct Choice {
    const char* name;
    std::function<bool(const wxString&)> make; // makes the file at the path
    const wxChar* expected;                    // a part of the message
    std::function<bool(const wxString&)> mend; // removes a passing cause; null for the file's contents
};

// Chooses the file twice, as a user who sees the message and chooses it again; when the cause can pass,
// mends it and chooses it a third time. What was found wrong, empty when nothing.
std::string ChooseAndChooseAgain(const Choice& choice, const wxString& path)
{
    const std::string name = std::string(choice.name) + ": ";
    if (!choice.make(path))
        return name + "not made";
    wxString reason, again;
    if (CanLoadImageFile(path, wxSize(32, 24), reason))
        return name + "not refused";
    if (reason.Find(choice.expected) == wxNOT_FOUND || reason.Find(path) == wxNOT_FOUND)
        return name + "told \"" + reason.utf8_string() + "\"";
    if (CanLoadImageFile(path, wxSize(32, 24), again) || again != reason)
        return name + "told otherwise when chosen again: " + again.utf8_string();
    if (!choice.mend)
        return std::string();
    if (!choice.mend(path))
        return name + "not mended";
    if (!CanLoadImageFile(path, wxSize(32, 24), again))
        return name + "still refused once its cause is gone: " + again.utf8_string();
    return std::string();
}
} // namespace

// What a user meets choosing a picture file, checked as a user who is not root (permissions do not refuse
// root): each refusal names its cause, when the header shows it and when only the decoding does; one for
// the file's contents holds when the file is chosen again unchanged, those for permission and free memory
// pass once their cause is gone, though the file's stamp is the same.
TEST(PictureFilesTest, EachRefusalNamesItsCauseAndPassingOnesPassWhenChosenAgain)
{
    wxInitAllImageHandlers();
    const auto write = [](const PictureBytes& bytes) {
        return [bytes](const wxString& path) {
            wxFFile file(path, wxT("wb"));
            return file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close();
        };
    };
    const auto png = write(MakePng(PngSpec()));
    KeptPictures& kept = KeptPictures::Shared();
    const Choice choices[] = {
        {"folder", [](const wxString& path) { return wxMkdir(path); }, wxT("is a folder, not a picture file"),
         nullptr},
        {"named pipe", [](const wxString& path) { return mkfifo(path.fn_str(), 0600) == 0; },
         wxT("is not a regular file (it is a named pipe, a device or a socket)"), nullptr},
        {"twelve-bit JPEG", write(TwelveBitJpeg()),
         wxT("is a 12-bit JPEG, a kind of JPEG that cannot be read"), nullptr},
        {"cut-short JPEG", write(CutShortJpeg()),
         wxT("its data ends before the picture does, so the file is cut"), nullptr},
        {"unreadable", [png](const wxString& path) { return png(path) && chmod(path.fn_str(), 0) == 0; },
         wxT("you have no permission to read it"),
         [](const wxString& path) { return chmod(path.fn_str(), 0644) == 0; }},
        {"too little memory",
         [png, &kept](const wxString& path) {
             kept.SetAvailableBytes(1 << 20);
             return png(path);
         },
         wxT("is too large for the memory available: 64 x 48 pixels need about 5 MB to decode, and 1 MB are "
             "free. Close other programs and choose it again."),
         [&kept](const wxString&) {
             kept.SetAvailableBytes(0);
             return true;
         }},
        {"gone", [](const wxString&) { return true; }, wxT("does not exist"), nullptr},
    };
    char folder[] = "/tmp/quillon-choice-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string found = AsNormalUser(folder, [&]() {
        std::string wrong;
        for (const Choice& choice : choices) {
            const std::string told =
                ChooseAndChooseAgain(choice, wxString::FromUTF8(folder) + wxT("/") +
                                                 wxString::FromUTF8(choice.name) + wxT(".png"));
            wrong += told.empty() ? "" : told + "\n";
        }
        return wrong;
    });
    EXPECT_EQ(found, "");
    wxFileName::Rmdir(wxString::FromUTF8(folder), wxPATH_RMDIR_RECURSIVE);
}

// A picture chosen by a relative path, or one with a dot or two in it, is decoded once: the check decodes
// it under the path the picture then reads it from.
TEST(PictureFilesTest, AChosenPictureIsDecodedOnceWhateverItsPath)
{
    wxInitAllImageHandlers();
    char folder[] = "/tmp/quillon-chosen-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const wxString base = wxString::FromUTF8(folder);
    ASSERT_TRUE(wxMkdir(base + wxT("/pictures")));
    const wxString workingFolder = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(base));
    const PictureBytes png = MakePng(PngSpec());
    const wxString chosen[] = {wxT("pictures/plain.png"), wxT("./pictures/dot.png"),
                               base + wxT("/pictures/../pictures/dots.png")};
    KeptPictures& kept = KeptPictures::Shared();
    for (const wxString& path : chosen) {
        wxFFile file(path, wxT("wb"));
        ASSERT_TRUE(file.Write(png.data(), png.size()) == png.size() && file.Close()) << path;
        CPicture picture(LabelPoint(0, 0), 1.0, 0.75);
        const long long decodes = kept.Decodes();
        wxString reason;
        EXPECT_TRUE(CanLoadImageFile(path, picture.KeptSize(), reason)) << path << ": " << reason;
        picture.SetImagePath(path);
        EXPECT_TRUE(picture.m_bitmap.IsOk()) << path;
        EXPECT_EQ(kept.Decodes() - decodes, 1) << path;
    }
    wxSetWorkingDirectory(workingFolder);
    wxFileName::Rmdir(base, wxPATH_RMDIR_RECURSIVE);
}
