#pragma once

#include <string>

#include <gtest/gtest.h>
#include <wx/file.h>

#include "panels/logic/SettingsFile.h"

// Saves LayoutSettings to the path as the program's Save does and returns the file's text.
inline std::string SavedSettingsFile(const wxString& path)
{
    wxString error;
    EXPECT_TRUE(SaveSettingsFile(path, error)) << error;
    wxFile in(path);
    std::string content(in.Length(), '\0');
    in.Read(content.data(), content.size());
    return content;
}
