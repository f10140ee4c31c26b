#pragma once

// Reading back the PDF files the program writes, through poppler's command-line tools.

#include <string>

#include "support/Scan.h"

// Runs a shell command and returns what it writes on its standard output; its exit status (as pclose
// returns it) in status when given.
std::string RunAndCapture(const std::string& command, int* status = nullptr);

// A fresh path in the system's temporary folder with the given ending; the file is not created.
std::string TemporaryPath(const std::string& ending);

// The poppler tools that turn a PDF page into pixels: pdftoppm (poppler's own rasteriser) and
// pdftocairo (cairo's, antialiased as most viewers are).
enum class PdfRasteriser { Pdftoppm, Pdftocairo };

// Page `page` (from 1) of the PDF as a grey image at the given resolution; empty when it fails.
GreyImage RenderPdfPage(const std::string& pdfPath, int dotsPerInch, int page = 1,
                        PdfRasteriser rasteriser = PdfRasteriser::Pdftoppm);

// The text pdftotext extracts from the whole file.
std::string ExtractPdfText(const std::string& pdfPath);

// What pdfinfo reports about the file (empty when it cannot read it).
std::string PdfInfo(const std::string& pdfPath);

// The page count pdfinfo reports, -1 when it cannot read the file.
int PdfPageCount(const std::string& pdfPath);
