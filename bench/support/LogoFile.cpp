#include "support/LogoFile.h"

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
