// The check a chosen picture file passes before the picture takes it.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "objects/KeptPictures.h"
#include "objects/PictureHeader.h"
#include "panels/logic/PictureFiles.h"
#include "support/LargePng.h"
#include "support/PdfRender.h"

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
// A grey PNG of side x side pixels.
bool WriteGreyPng(const wxString& path, int side)
{
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), 90, 90, 90);
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// Refused for lack of free memory, the file is checked again when it is chosen again: once memory is
// free, it passes, though the file has not changed.
int RefusedForMemoryThenPasses(const wxString& path)
{
    KeptPictures& kept = KeptPictures::Shared();
    wxString reason;
    kept.SetAvailableBytes(1 << 20);
    const bool refused = !CanLoadImageFile(path, wxSize(100, 100), reason) && reason.Contains(wxT("free"));
    kept.SetAvailableBytes(0);
    if (!refused)
        return 1;
    return CanLoadImageFile(path, wxSize(100, 100), reason) ? 0 : 2;
}

// Refused because it cannot be read, the file passes after chmod 644, which leaves its stamp as it was.
int RefusedForPermissionThenPasses(const wxString& path)
{
    wxString reason;
    if (chmod(path.fn_str(), 0) != 0 || CanLoadImageFile(path, wxSize(100, 100), reason))
        return 1;
    if (chmod(path.fn_str(), 0644) != 0)
        return 2;
    return CanLoadImageFile(path, wxSize(100, 100), reason) ? 0 : 3;
}

// Runs the check in a child process that, started as root, becomes the user nobody (permissions do not
// refuse root), in a folder it may write; its exit status is the check's result (77: cannot drop root).
int InChildProcess(int (*check)(const wxString&), const wxString& folder)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(77);
        const wxString path = folder + wxT("/picture.png");
        _exit(WriteGreyPng(path, 1000) ? check(path) : 4);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
} // namespace

// Refusals that can pass without the file changing are not kept: too little free memory and no
// permission to read the file each pass once the cause is gone and the file is chosen again.
TEST(PictureFilesTest, RefusalsForMemoryOrPermissionPassWhenChosenAgain)
{
    wxInitAllImageHandlers();
    const struct {
        const char* cause;
        int (*check)(const wxString&);
    } refusals[] = {{"memory", RefusedForMemoryThenPasses}, {"permission", RefusedForPermissionThenPasses}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.cause);
        char folder[] = "/tmp/quillon-refusal-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        ASSERT_EQ(chmod(folder, 0777), 0);
        EXPECT_EQ(InChildProcess(refusal.check, wxString::FromUTF8(folder)), 0);
        wxFileName::Rmdir(wxString::FromUTF8(folder), wxPATH_RMDIR_RECURSIVE);
    }
}
