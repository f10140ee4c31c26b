#pragma once

// The PDF export bench's floor: a PDF file written directly, pages of content given as text, with as
// little work as a valid file needs.

#include <cstdio>
#include <string>
#include <vector>

// Appends the number with at most three decimals and a space, formatted digit by digit.
void AppendNumber(std::string& out, double value);
// Appends the text as a PDF string literal, with ( ) and \ escaped.
void AppendPdfString(std::string& out, const std::string& text);

class FloorPdf
{
  public:
    // Pages of widthPoints x heightPoints; text in the standard font Helvetica as /F1.
    FloorPdf(const std::string& path, double widthPoints, double heightPoints);
    ~FloorPdf();
    FloorPdf(const FloorPdf&) = delete;
    FloorPdf& operator=(const FloorPdf&) = delete;

    // A page with this content, compressed with zlib at its default level, as cairo compresses.
    void AddPage(const std::string& content);
    // Writes the page tree, the catalogue and the cross-reference table and closes the file.
    void Finish();

  private:
    int StartObject();
    void Write(const std::string& text);

    std::FILE* m_file;
    long m_offset = 0;
    std::vector<long> m_objectOffsets;
    std::vector<int> m_pages;
    std::string m_mediaBox;
    std::vector<unsigned char> m_compressed;
};
