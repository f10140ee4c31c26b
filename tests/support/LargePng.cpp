/*
 * Writes a square PNG of `side` pixels built by hand: rows of set bits pass through zlib at its
 * fastest level, which keeps a very large image small on disk. Each chunk is framed by its length
 * and a CRC-32 of its type and data.
 */
#include "support/LargePng.h"

#include <string>
#include <wx/ffile.h>
#include <wx/mstream.h>
#include <wx/zstream.h>

namespace
{
// Bitwise CRC-32; the mask 0u - (crc & 1u) is all ones when the low bit is set, else zero.
std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string BigEndian32(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string Chunk(const std::string& type, const std::string& data)
{
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + type + data +
           BigEndian32(Crc32(type + data));
}

} // namespace

bool WriteWhitePng(const wxString& path, std::uint32_t side)
{
    wxMemoryOutputStream compressed;
    {
        wxZlibOutputStream zlib(compressed, wxZ_BEST_SPEED, wxZLIB_ZLIB);
        // A zero filter byte, then (side + 7) / 8 bytes: side 10 takes 2 bytes.
        const std::string row = std::string(1, '\0') + std::string((side + 7) / 8, '\xFF');
        for (std::uint32_t y = 0; y < side; ++y)
            zlib.Write(row.data(), row.size());
    }
    std::string data(compressed.GetLength(), '\0');
    compressed.CopyTo(&data[0], data.size());
    // Width and height, then the five one-byte fields of the header.
    const std::string header = BigEndian32(side) + BigEndian32(side) + std::string("\x01\x00\x00\x00\x00", 5);
    const std::string png =
        std::string("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", data) + Chunk("IEND", "");
    wxFFile file(path, wxT("wb"));
    // False when the file does not open, a write is short or closing fails.
    return file.IsOpened() && file.Write(png.data(), png.size()) == png.size() && file.Close();
}
