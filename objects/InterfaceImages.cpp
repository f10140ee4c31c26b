#include "objects/InterfaceImages.h"

#include <algorithm>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace
{
// The path with the program's backslashes turned into separators and without a leading one, so that it
// names a file below whatever folder it is joined to.
wxFileName RelativeName(const wxString& relativePath)
{
    wxString path = relativePath;
    path.Replace(wxT("\\"), wxT("/"));
    while (path.StartsWith(wxT("/")))
        path.Remove(0, 1);
    return wxFileName(path, wxPATH_UNIX);
}

wxString PathBelow(const wxString& folder, const wxString& relativePath)
{
    wxFileName name = RelativeName(relativePath);
    name.Normalize(wxPATH_NORM_ABSOLUTE, folder); // no tilde or dot handling: the name is taken as written
    return name.GetFullPath();
}
} // namespace

wxString FindInterfaceFile(const wxString& relativePath, const wxString& workingFolder,
                           const wxString& executablePath)
{
    const wxString inWorkingFolder = PathBelow(workingFolder, relativePath);
    if (wxFileExists(inWorkingFolder) || executablePath.empty())
        return inWorkingFolder;
    const wxString besideProgram = PathBelow(wxFileName(executablePath).GetPath(), relativePath);
    return wxFileExists(besideProgram) ? besideProgram : inWorkingFolder;
}

wxString InterfaceFilePath(const wxString& relativePath)
{
    return FindInterfaceFile(relativePath, wxGetCwd(), wxStandardPaths::Get().GetExecutablePath());
}

wxImage ShiftImageColours(const wxImage& image, int amount)
{
    if (!image.IsOk())
        return wxImage();
    wxImage shifted = image.Copy();
    unsigned char* rgb = shifted.GetData();
    const size_t count = static_cast<size_t>(shifted.GetWidth()) * shifted.GetHeight() * 3;
    for (size_t i = 0; i < count; ++i)
        rgb[i] = static_cast<unsigned char>(std::clamp(rgb[i] + amount, 0, 255));
    return shifted;
}

wxImage BrightenImage(const wxImage& image, int amount)
{
    return ShiftImageColours(image, amount);
}

wxBitmap BrightenBitmap(const wxBitmap& bitmap, int amount)
{
    if (!bitmap.IsOk())
        return wxBitmap();
    return wxBitmap(BrightenImage(bitmap.ConvertToImage(), amount));
}
