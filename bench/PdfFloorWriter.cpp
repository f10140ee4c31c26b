/*
 * Writes a minimal PDF straight to a file. The constructor writes the header and reserves object
 * numbers 1 to 3; each AddPage appends a compressed content stream and its page object. Finish
 * then writes the catalogue, page tree and font, followed by the cross-reference table and
 * trailer. Write keeps a running byte offset, which StartObject records for each object so the
 * table can point at it. AddPage calls belong before Finish, which closes the file.
 */
#include "PdfFloorWriter.h"

#include <cmath>
#include <zlib.h>

void AppendNumber(std::string& out, double value)
{
    // Rounds to thousandths: 12.3456 gives 12346, so whole is 12 and fraction is 346, written as
    // "12.346 ".
    long long thousandths = std::llround(value * 1000);
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    char digits[24];
    int n = 0;
    long long whole = thousandths / 1000;
    int fraction = static_cast<int>(thousandths % 1000);
    do {
        digits[n++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (n > 0)
        out += digits[--n];
    if (fraction > 0) {
        out += '.';
        int scale = 100;
        // Stops once the remaining fraction is zero, so trailing zeros are dropped: 0.5 gives
        // fraction 500, written as "0.5".
        while (fraction > 0) {
            out += static_cast<char>('0' + fraction / scale);
            fraction %= scale;
            scale /= 10;
        }
    }
    out += ' ';
}

void AppendPdfString(std::string& out, const std::string& text)
{
    out += '(';
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    out += ')';
}

FloorPdf::FloorPdf(const std::string& path, double widthPoints, double heightPoints)
    : m_file(std::fopen(path.c_str(), "wb"))
{
    m_mediaBox = "[0 0 ";
    AppendNumber(m_mediaBox, widthPoints);
    AppendNumber(m_mediaBox, heightPoints);
    m_mediaBox += "]";
    Write("%PDF-1.4\n");
    // Objects 1 to 3: catalogue, page tree and font; the pages follow from 4.
    m_objectOffsets.resize(3, 0);
}

FloorPdf::~FloorPdf()
{
    if (m_file)
        std::fclose(m_file);
}

void FloorPdf::Write(const std::string& text)
{
    if (m_file)
        std::fwrite(text.data(), 1, text.size(), m_file);
    // The offset advances even when the file failed to open, so object numbers and offsets stay
    // consistent.
    m_offset += static_cast<long>(text.size());
}

int FloorPdf::StartObject()
{
    m_objectOffsets.push_back(m_offset);
    // The object number is the vector size after the push; with three slots reserved, the first
    // page's stream is object 4 and its page object is 5.
    const int number = static_cast<int>(m_objectOffsets.size());
    Write(std::to_string(number) + " 0 obj\n");
    return number;
}

void FloorPdf::AddPage(const std::string& content)
{
    // compressBound is the worst-case size; compress2 shrinks length to the bytes actually
    // produced.
    uLongf length = compressBound(static_cast<uLong>(content.size()));
    m_compressed.resize(length);
    compress2(m_compressed.data(), &length, reinterpret_cast<const Bytef*>(content.data()),
              static_cast<uLong>(content.size()), Z_DEFAULT_COMPRESSION);
    const int stream = StartObject();
    Write("<< /Length " + std::to_string(length) + " /Filter /FlateDecode >>\nstream\n");
    if (m_file)
        std::fwrite(m_compressed.data(), 1, length, m_file);
    // The raw fwrite bypasses Write, so the offset is advanced here by hand.
    m_offset += static_cast<long>(length);
    Write("\nendstream\nendobj\n");
    m_pages.push_back(StartObject());
    Write("<< /Type /Page /Parent 2 0 R /MediaBox " + m_mediaBox +
          " /Resources << /Font << /F1 3 0 R >> >> /Contents " + std::to_string(stream) +
          " 0 R >>\nendobj\n");
}

void FloorPdf::Finish()
{
    m_objectOffsets[0] = m_offset;
    Write("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    m_objectOffsets[1] = m_offset;
    std::string kids;
    for (int page : m_pages)
        kids += std::to_string(page) + " 0 R ";
    Write("2 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_pages.size()) +
          " >>\nendobj\n");
    m_objectOffsets[2] = m_offset;
    Write("3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
          ">>\nendobj\n");
    const long xref = m_offset;
    // The count covers every object plus the free entry 0; each entry line is exactly 20 bytes, as
    // the format requires.
    std::string table = "xref\n0 " + std::to_string(m_objectOffsets.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (long offset : m_objectOffsets) {
        std::snprintf(line, sizeof line, "%010ld 00000 n \n", offset);
        table += line;
    }
    Write(table);
    Write("trailer\n<< /Size " + std::to_string(m_objectOffsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n");
    std::fclose(m_file);
    m_file = nullptr;
}
