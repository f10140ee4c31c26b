/*
 * Writes the benchmark logo as a PNG and wraps it in a CPicture. The file is written only when it
 * is missing, and null comes back when it cannot be written or the loaded bitmap is not usable.
 */
#include "support/LogoFile.h"

#include <filesystem>
#include <wx/image.h>

bool WriteLogo(const std::string& path)
{
    wxImage logo(2000, 1000);
    unsigned char* rgb = logo.GetData();
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 2000; ++x, rgb += 3) {
            rgb[0] = static_cast<unsigned char>(x / 8);
            rgb[1] = static_cast<unsigned char>(y / 4);
            rgb[2] = static_cast<unsigned char>((x + y) % 256);
        }
    return logo.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

std::unique_ptr<CPicture> LogoPicture(const std::string& path, double x, double y, double width,
                                      double height)
{
    if (!std::filesystem::exists(path) && !WriteLogo(path))
        return nullptr;
    auto logo = std::make_unique<CPicture>(LabelPoint(x, y), width, height);
    logo->SetImagePath(wxString::FromUTF8(path));
    if (!logo->m_bitmap.IsOk())
        return nullptr;
    return logo;
}
