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

// The generic families and their fontconfig aliases stand for a face fontconfig picks; a name that is a
// face of its own, installed or made up, is no generic family.
TEST(FontFiles, GenericFamiliesResolveToTheFilesFontconfigGivesThem)
{
    const std::map<wxString, wxString> fonts = GetInstalledFontFiles();
    for (const wxString family :
         {wxT("Serif"), wxT("Sans"), wxT("Monospace"), wxT("sans-serif"), wxT("Mono")}) {
        const wxString file = GenericFamilyFontFile(family);
        EXPECT_TRUE(wxFileName::FileExists(file)) << family << " -> " << file;
        EXPECT_EQ(file, FindFontFile(fonts, family)) << family;
    }
    EXPECT_NE(GenericFamilyFontFile(wxT("Serif")), GenericFamilyFontFile(wxT("Monospace")));
    for (const wxString face : {wxT("DejaVu Sans"), wxT("No Such Face 42"), wxT("")})
        EXPECT_EQ(GenericFamilyFontFile(face), wxString()) << face;
}

} // namespace
