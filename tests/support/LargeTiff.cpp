#include "support/LargeTiff.h"

#include <string>
#include <wx/ffile.h>

namespace
{
std::string LittleEndian(std::uint32_t value, int bytes)
{
    std::string text;
    for (int k = 0; k < bytes; ++k)
        text += static_cast<char>(value >> (8 * k));
    return text;
}

// A directory entry holding one SHORT (type 3) or LONG (type 4) value.
std::string Entry(std::uint16_t tag, std::uint16_t type, std::uint32_t value)
{
    return LittleEndian(tag, 2) + LittleEndian(type, 2) + LittleEndian(1, 4) +
           LittleEndian(value, type == 3 ? 2 : 4) + std::string(type == 3 ? 2 : 0, '\0');
}
} // namespace

bool WriteWhiteTiff(const wxString& path, std::uint32_t side)
{
    // One row of zero bytes (white, as WhiteIsZero reads them): runs of at most 128 repeats, each a count
    // byte 1 - n and the byte.
    std::string row;
    for (std::uint32_t left = (side + 7) / 8; left > 0;) {
        const std::uint32_t run = left < 128 ? left : 128;
        row += static_cast<char>(1 - static_cast<int>(run));
        row += '\0';
        left -= run;
    }
    constexpr std::uint32_t Entries = 9;
    constexpr std::uint32_t DataAt = 8 + 2 + Entries * 12 + 4;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(row.size()) * side;
    const std::string head = std::string("II*\0", 4) + LittleEndian(8, 4) + LittleEndian(Entries, 2) +
                             Entry(256, 4, side) + Entry(257, 4, side) + Entry(258, 3, 1) +
                             Entry(259, 3, 32773) + Entry(262, 3, 0) + Entry(273, 4, DataAt) +
                             Entry(277, 3, 1) + Entry(278, 4, side) + Entry(279, 4, dataBytes) +
                             LittleEndian(0, 4);
    wxFFile file(path, wxT("wb"));
    if (!file.IsOpened() || file.Write(head.data(), head.size()) != head.size())
        return false;
    for (std::uint32_t y = 0; y < side; ++y)
        if (file.Write(row.data(), row.size()) != row.size())
            return false;
    return file.Close();
}
