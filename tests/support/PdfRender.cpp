/*
 * Reads back the program's PDF output through poppler's command-line tools, each run as a shell
 * command. RunAndCapture collects a command's standard output through popen, and PdfInfo,
 * ExtractPdfText and PdfPageCount build on it. RenderPdfPage has pdftoppm or pdftocairo write a
 * PNG under a fresh temporary name. It then reads that PNG with LoadPngAsGrey and deletes the
 * file.
 */
#include "support/PdfRender.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

// Reads in 4 KB chunks until fread returns 0. When popen fails, the result is empty and status is
// left untouched.
std::string RunAndCapture(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    // This is the wait status from pclose, not the bare exit code.
    const int result = pclose(pipe);
    if (status)
        *status = result;
    return output;
}

namespace
{
std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}
} // namespace

std::string TemporaryPath(const std::string& ending)
{
    // The atomic counter keeps concurrent calls in one process apart, and the pid keeps processes
    // apart: "quillon-test-1234-0" followed by "quillon-test-1234-1".
    static std::atomic<int> counter{0};
    const auto folder = std::filesystem::temp_directory_path();
    return (folder / ("quillon-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ending))
        .string();
}

GreyImage RenderPdfPage(const std::string& pdfPath, int dotsPerInch, int page, PdfRasteriser rasteriser)
{
    // The stem has no ending because -singlefile makes the tool write exactly stem.png, with no
    // page number added.
    const std::string stem = TemporaryPath("");
    const std::string tool = rasteriser == PdfRasteriser::Pdftocairo ? "pdftocairo" : "pdftoppm";
    const std::string command = tool + " -q -png -singlefile -r " + std::to_string(dotsPerInch) + " -f " +
                                std::to_string(page) + " -l " + std::to_string(page) + " " + Quoted(pdfPath) +
                                " " + Quoted(stem);
    if (std::system(command.c_str()) != 0)
        return GreyImage();
    // An unreadable PNG gives an empty image; the file is removed in either case.
    GreyImage image = LoadPngAsGrey(stem + ".png");
    std::remove((stem + ".png").c_str());
    return image;
}

std::string ExtractPdfText(const std::string& pdfPath)
{
    return RunAndCapture("pdftotext -q " + Quoted(pdfPath) + " -");
}

std::string PdfInfo(const std::string& pdfPath)
{
    return RunAndCapture("pdfinfo " + Quoted(pdfPath) + " 2>/dev/null");
}

int PdfPageCount(const std::string& pdfPath)
{
    std::istringstream info(PdfInfo(pdfPath));
    std::string line;
    // rfind at position 0 is a prefix test, and stoi skips the spaces after "Pages:": "Pages:
    // 3" gives 3. Output with no such line gives -1.
    while (std::getline(info, line))
        if (line.rfind("Pages:", 0) == 0)
            return std::stoi(line.substr(6));
    return -1;
}
