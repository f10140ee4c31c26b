#pragma once

// A fixture for tests of the interface pictures: a private working and temporary folder holding
// image/button.png (64 x 64 of colour 200, 100, 0), removed afterwards.

#include <gtest/gtest.h>
#include <memory>
#include <wx/filefn.h>
#include <wx/image.h>

#include "support/ImageFolders.h"

inline wxImage Solid(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    return image;
}

class ImageFolderTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_folders = std::make_unique<ImageFolders>();
        m_folder = m_folders->Temp();
        wxMkdir(m_folder + wxT("/image"));
        ASSERT_TRUE(
            Solid(64, 64, 200, 100, 0).SaveFile(m_folder + wxT("/image/button.png"), wxBITMAP_TYPE_PNG));
        wxSetWorkingDirectory(m_folder);
    }
    void TearDown() override { m_folders.reset(); }

    std::unique_ptr<ImageFolders> m_folders;
    wxString m_folder;
};
