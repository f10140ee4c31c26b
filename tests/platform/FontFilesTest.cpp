#include <gtest/gtest.h>
#include <wx/filename.h>

#include "platform/FontFiles.h"

namespace
{

TEST(FontFiles, MapsInstalledFacesToExistingFiles)
{
    const std::map<wxString, wxString> fonts = GetInstalledFontFiles();
    ASSERT_FALSE(fonts.empty());
    ASSERT_EQ(fonts.count(wxT("DejaVu Sans")), 1u);
    EXPECT_TRUE(wxFileName::FileExists(fonts.at(wxT("DejaVu Sans"))));
    EXPECT_TRUE(wxFileName(fonts.at(wxT("DejaVu Sans"))).IsAbsolute());
    for (const auto& [face, file] : fonts) {
        EXPECT_EQ(face, wxString(face).Trim(true)) << face;
        EXPECT_FALSE(face.Contains(wxT("("))) << face;
    }
}

TEST(FontFiles, FindsAFileForFacesOutsideTheMap)
{
    const std::map<wxString, wxString> fonts = GetInstalledFontFiles();
    for (const wxString face : {wxT("Arial"), wxT("DejaVu Sans")}) {
        const wxString file = FindFontFile(fonts, face);
        EXPECT_TRUE(wxFileName::FileExists(file)) << face << " -> " << file;
    }
    // Arial is served by its metric-compatible face.
    EXPECT_TRUE(FindFontFile(fonts, wxT("Arial")).Lower().Contains(wxT("liberation")));
}

} // namespace
