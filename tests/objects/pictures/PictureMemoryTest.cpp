// What a picture's memory follows: the label, not the file. A picture keeps its file at the resolution
// the outputs use, and one that leaves the label (deleted, only in undo snapshots) gives its memory back.

#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <map>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "app/logic/DesignModel.h"
#include "objects/CPicture.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "objects/pictures/KeptPictures.h"
#include "platform/FileStamp.h"
#include "platform/ProcessMemory.h"
#include "render/RenderTestSupport.h"
#include "support/ViewStateGuard.h"

namespace
{
// The process's resident memory in bytes, once the allocator has handed back what is free.
std::size_t ResidentBytes()
{
    malloc_trim(0);
    return static_cast<std::size_t>(ResidentMemory());
}

std::size_t ShownDigest(const CPicture& picture)
{
    const wxImage shown = picture.m_bitmap.ConvertToImage();
    const std::string pixels(reinterpret_cast<const char*>(shown.GetData()),
                             static_cast<std::size_t>(shown.GetWidth()) * shown.GetHeight() * 3);
    return std::hash<std::string>()(pixels);
}

class PictureMemoryTest : public testing::Test
{
  protected:
    PictureMemoryTest()
    {
        m_folder = wxFileName::CreateTempFileName(wxT("picturememory"));
        wxRemoveFile(m_folder);
        wxMkdir(m_folder);
        ViewStateGuard::Set(false, 96.0);
        dPrintPixelsPerUnit = 600.0;
    }
    ~PictureMemoryTest() override
    {
        KeptPictures::Shared().SetBound(KeptPictureBytes);
        bUseMetric = false;
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }

    // A PNG of width x height pixels whose colours differ from place to place and from seed to seed.
    wxString Photo(const wxString& name, int width, int height, int seed = 0)
    {
        wxImage photo(width, height);
        unsigned char* rgb = photo.GetData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, rgb += 3) {
                rgb[0] = static_cast<unsigned char>(x + seed * 37);
                rgb[1] = static_cast<unsigned char>(y ^ x);
                rgb[2] = static_cast<unsigned char>(y + seed * 11);
            }
        const wxString path = m_folder + wxT("/") + name;
        EXPECT_TRUE(photo.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }

    // The image the kept pictures hold for the picture at the size it keeps, found without decoding.
    static wxSize HeldSize(const CPicture& picture)
    {
        FileStamp stamp;
        if (!ReadFileStamp(picture.m_imagePath, &stamp))
            return wxSize();
        const SharedImage held = KeptPictures::Shared().Held(picture.m_imagePath, stamp, picture.KeptSize());
        return held ? held->GetSize() : wxSize();
    }

    ViewStateGuard m_view;
    wxString m_folder;
};
} // namespace

// 600 pixels an inch of the placed size, in inches or millimetres, turned or not: a 2400 x 1200 photo
// placed 1 inch wide is kept at 600 x 300. Grown to 3 inches it is decoded again from the file when an
// output draws it, at 1800 x 900; shrunk back it is reduced from what is held, not decoded.
TEST_F(PictureMemoryTest, KeptAtTheResolutionTheOutputsUse)
{
    const wxString path = Photo(wxT("wide.png"), 2400, 1200);
    KeptPictures& kept = KeptPictures::Shared();
    const struct {
        bool metric;
        double width, height, angle;
    } placements[] = {{false, 1.0, 0.5, 0.0}, {true, 25.4, 12.7, 0.0}, {false, 1.0, 0.5, 90.0}};
    for (const auto& placed : placements) {
        SCOPED_TRACE(placed.metric ? "millimetres" : "inches");
        bUseMetric = placed.metric;
        CPicture picture(LabelPoint(0, 0), placed.width, placed.height);
        picture.m_angle = placed.angle;
        EXPECT_EQ(picture.KeptSize(), wxSize(600, 300));
        picture.SetImagePath(path);
        ASSERT_TRUE(picture.m_bitmap.IsOk());
        EXPECT_EQ(HeldSize(picture), wxSize(600, 300));
    }
    bUseMetric = false;

    CPicture picture(LabelPoint(0, 0), 1.0, 0.5);
    picture.SetImagePath(path);
    const long long decodes = kept.Decodes();
    picture.m_width = 3.0;
    picture.m_height = 1.5;
    picture.LoadBitmap(0); // the screen needs 288 x 144: no decode while a size step is shown
    EXPECT_EQ(kept.Decodes(), decodes);
    TestCanvas canvas(2000, 1000);
    picture.Draw(canvas.Context(), 0, 0);
    EXPECT_EQ(kept.Decodes(), decodes + 1);
    EXPECT_EQ(HeldSize(picture), wxSize(1800, 900));
    picture.m_width = 2.0;
    picture.m_height = 1.0;
    picture.Draw(canvas.Context(), 0, 0);
    EXPECT_EQ(HeldSize(picture), wxSize(1200, 600));
    EXPECT_EQ(kept.Decodes(), decodes + 1);
}

// Eight 2000 x 2000 photos placed 3 inches wide, each placement and deletion an undo step: with no
// picture on the label, the process is back within a few MB of where it began, though the snapshots of
// every step stay. Undo brings each picture back, shown as it was.
TEST_F(PictureMemoryTest, MemoryComesBackWhenPicturesLeaveTheLabel)
{
    KeptPictures& kept = KeptPictures::Shared();
    kept.SetBound(1 << 20); // the store keeps nothing that is not in use
    std::vector<wxString> paths;
    for (int k = 0; k < 8; ++k)
        paths.push_back(Photo(wxString::Format(wxT("photo%d.png"), k), 2000, 2000, k));
    {
        CPicture warmUp(LabelPoint(0, 0), 3.0, 3.0); // the decoders' and the toolkit's first use
        warmUp.SetImagePath(paths[0]);
    }
    const std::size_t before = ResidentBytes();

    DesignObjects design;
    UndoStack undo, redo;
    std::map<wxString, std::size_t> shown;
    for (const wxString& path : paths) {
        PushUndo(design, undo, redo);
        auto picture = std::make_unique<CPicture>(LabelPoint(0.1, 0.1), 3.0, 3.0);
        picture->SetImagePath(path);
        ASSERT_TRUE(picture->m_bitmap.IsOk());
        shown[path] = ShownDigest(*picture);
        design.push_back(std::move(picture));
    }
    const std::size_t placed = ResidentBytes();
    EXPECT_GT(placed, before + 8 * 9000000u) << "eight photos kept at 1800 x 1800";
    while (!design.empty()) {
        PushUndo(design, undo, redo);
        design.pop_front();
    }
    const std::size_t after = ResidentBytes();
    std::printf("resident: %.1f MB before, %.1f MB placed, %.1f MB deleted; %zu bytes kept\n", before / 1e6,
                placed / 1e6, after / 1e6, kept.Bytes());
    EXPECT_LT(after, before + (4u << 20));
    EXPECT_LE(kept.Bytes(), 1u << 20);

    for (std::size_t pictures = 1; pictures <= paths.size(); ++pictures) {
        ASSERT_TRUE(Undo(design, undo, redo));
        ASSERT_EQ(design.size(), pictures);
        for (const auto& object : design) {
            auto& picture = static_cast<CPicture&>(*object);
            picture.LoadBitmap(0);
            ASSERT_TRUE(picture.m_bitmap.IsOk());
            EXPECT_EQ(ShownDigest(picture), shown[picture.m_imagePath]) << picture.m_imagePath;
        }
    }
}
