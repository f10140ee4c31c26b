// build/render_barcode, run as a user or a script would run it.

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "RenderTestSupport.h"
#include "support/BarcodeImage.h"
#include "support/PdfRender.h"
#include "support/RenderTool.h"

namespace
{
// True when the path can be opened for reading; the refusal tests use it to show that a run left
// no output file behind.
bool FileExists(const std::string& path)
{
    return std::ifstream(path).good();
}

// Chooses the reader by the last four characters: a name ending in ".pdf" has its page rendered at
// 300 pixels per inch, and any other name, including one of four characters or fewer, is read as a
// PNG.
GreyImage LoadOutput(const std::string& path)
{
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".pdf") == 0 ? RenderPdfPage(path, 300)
                                                                            : LoadPngAsGrey(path);
}
} // namespace

TEST(RenderTool, WritesAPngThatScans)
{
    const std::string png = TemporaryPath("_tool.png");
    std::string errors;
    // The data and the path go in single quotes, so that "Tool 128" reaches the tool as one
    // argument despite its space; the run must end with status 0, and `errors` is printed when it
    // does not.
    ASSERT_EQ(RunRenderTool("--ppu 203 --angle 90 --text-position 1 8 'Tool 128' '" + png + "'", errors), 0)
        << errors;
    EXPECT_EQ(Decode(LoadPngAsGrey(png)).text, "Tool 128");
    std::remove(png.c_str());
}

TEST(RenderTool, WritesAMetricPdfPageThatScans)
{
    const std::string pdf = TemporaryPath("_tool.pdf");
    std::string errors;
    ASSERT_EQ(
        RunRenderTool("--unit mm --width 40 --height 20 --addon 52495 3 03600029145 '" + pdf + "'", errors),
        0)
        << errors;
    // The eleven digits gain a check digit: (0+6+0+2+1+5)×3 + (3+0+0+9+4) = 58, and 60 − 58 gives
    // 2. The decoded text is therefore the twelve digits, a space, then the add-on.
    EXPECT_EQ(Decode(RenderPdfPage(pdf, 300), ZXing::BarcodeFormat::None, true, true).text,
              "036000291452 52495");
    std::remove(pdf.c_str());
}

TEST(RenderTool, RefusedDataExitsWithTheBuildersMessageAndWritesNoFile)
{
    for (const char* ending : {".png", ".pdf"}) {
        std::string errors;
        const std::string output = TemporaryPath(std::string("_refused") + ending);
        // Any file left by an earlier run is removed first, so the FileExists check below shows
        // what this run did.
        std::remove(output.c_str());
        // AI 01 is given four digits; the builder refuses that, and the tool must end with status
        // 2 for both output kinds.
        EXPECT_EQ(RunRenderTool("9 '(01)1234' '" + output + "'", errors), 2) << ending;
        EXPECT_NE(errors.find("Invalid data length for AI 01"), std::string::npos) << errors;
        EXPECT_FALSE(FileExists(output)) << ending;
    }
}

// A two-dimensional symbol is as high as its rows of square modules, whatever the barcode's height: with
// the tool's default width and height (2 by 1) the page still holds the whole symbol, turned or not. The
// default options suit every symbology: no builder warns about them.
TEST(RenderTool, TwoDimensionalSymbolsOfTheDefaultSizeScanWhole)
{
    struct Symbol {
        const char* arguments;
        ZXing::BarcodeFormat format;
    };
    const Symbol symbols[] = {
        {"27", ZXing::BarcodeFormat::QRCode},
        {"22", ZXing::BarcodeFormat::DataMatrix},
        {"29", ZXing::BarcodeFormat::Aztec},
        {"24", ZXing::BarcodeFormat::PDF417},
        {"--angle 30 27", ZXing::BarcodeFormat::QRCode},
        {"--angle 90 --option3 101 22", ZXing::BarcodeFormat::DataMatrix},
    };
    // The spaces in the data check that quoting keeps it whole, and a long text makes the
    // two-dimensional symbols larger than a few modules.
    const std::string data = "Whole symbol from the tool";
    for (const Symbol& s : symbols)
        for (const char* ending : {".png", ".pdf"}) {
            std::string errors;
            const std::string output = TemporaryPath(std::string("_tool_whole") + ending);
            ASSERT_EQ(RunRenderTool(std::string(s.arguments) + " '" + data + "' '" + output + "'", errors), 0)
                << s.arguments << ending << " " << errors;
            // An empty `errors` shows that the default options raised no warning from any builder.
            EXPECT_EQ(errors, "") << s.arguments << ending;
            // The decoder is told the expected format, so a symbol cropped by the page would fail
            // to decode rather than be read as something else.
            EXPECT_EQ(Decode(LoadOutput(output), s.format).text, data) << s.arguments << ending;
            std::remove(output.c_str());
        }
}

TEST(RenderTool, DrawsTwoDimensionalSymbols)
{
    const std::string qr = TemporaryPath("_tool_qr.png");
    const std::string dm = TemporaryPath("_tool_dm.pdf");
    std::string errors;
    ASSERT_EQ(RunRenderTool("--width 1 --height 1 --option1 3 27 'QR from the tool' '" + qr + "'", errors), 0)
        << errors;
    EXPECT_EQ(Decode(LoadPngAsGrey(qr)).text, "QR from the tool");
    ASSERT_EQ(RunRenderTool("--width 1 --height 1 --gs1 22 '(01)09506000134352(10)A1' '" + dm + "'", errors),
              0)
        << errors;
    const ScanResult scan = Decode(RenderPdfPage(dm, 300));
    // The symbology identifier "]d2" marks a Data Matrix carrying GS1 data, which shows that --gs1
    // reached the builder.
    EXPECT_EQ(scan.symbologyId, "]d2");
    std::remove(qr.c_str());
    std::remove(dm.c_str());

    // 3100 digits are more than the symbol holds at the level chosen with --option1 4, so the
    // builder refuses the data.
    const std::string tooLong(3100, '7');
    EXPECT_EQ(
        RunRenderTool("--option1 4 27 " + tooLong + " '" + TemporaryPath("_tool_refused.png") + "'", errors),
        2);
    EXPECT_NE(errors.find("Data too long for selected ECC level"), std::string::npos) << errors;
}

// Every two-dimensional builder's refusal ends the run with status 2 and its message, and writes neither a
// PNG nor a PDF.
TEST(RenderTool, RefusedTwoDimensionalSymbolsExitWithTheBuildersMessage)
{
    struct Refusal {
        std::string arguments;
        const char* message;
    };
    // The arguments are std::string so that the 400-letter data can be joined onto the options.
    const Refusal refusals[] = {
        {"--option1 5 --option2 1 29 ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "505: Data too long for specified Aztec Code symbol size"},
        {"--option1 -1 --option2 1 24 " + std::string(400, 'A'), "invalid fixed column"},
    };
    for (const Refusal& r : refusals)
        for (const char* ending : {".png", ".pdf"}) {
            std::string errors;
            const std::string output = TemporaryPath(std::string("_tool_refused") + ending);
            std::remove(output.c_str());
            EXPECT_EQ(RunRenderTool(r.arguments + " '" + output + "'", errors), 2) << r.arguments << ending;
            EXPECT_NE(errors.find(r.message), std::string::npos) << errors;
            EXPECT_FALSE(FileExists(output)) << r.arguments << ending;
        }
}

TEST(RenderTool, HelpListsTheArguments)
{
    const std::string out = TemporaryPath("_help.txt");
    // The help goes to a file through the shell, and the tool must still end with status 0.
    ASSERT_EQ(std::system((RenderTool + " --help >'" + out + "'").c_str()), 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // Each name only needs to appear somewhere in the help text.
    for (const char* option :
         {"SYMBOLOGY", "--subset", "--check", "--ratio", "--no-text", "--text-position", "--face", "--size",
          "--option1", "--gs1", "--addon", "--width", "--height", "--angle", "--unit", "--ppu"})
        EXPECT_NE(text.str().find(option), std::string::npos) << option;
    std::remove(out.c_str());
}

// A builder's warning still draws the symbol: the warning is shown, the file is written and the run
// succeeds. A new Aztec barcode's level 0 is replaced by the default; a Data Matrix size too small for
// the data by the smallest that holds it.
TEST(RenderTool, BuilderWarningsDrawTheSymbolAndSucceed)
{
    struct Warning {
        std::string arguments;
        const char* message;
        ZXing::BarcodeFormat format;
        std::string data;
    };
    // Sixty letters do not fit the Data Matrix size chosen with --option2 1, so the builder picks
    // a larger size and warns.
    const Warning warnings[] = {
        {"--option1 0 29", "503: Invalid error correction level - using default instead",
         ZXing::BarcodeFormat::Aztec, "Aztec from the tool"},
        {"--option2 1 22", "Data does not fit in selected symbol size", ZXing::BarcodeFormat::DataMatrix,
         std::string(60, 'A')},
    };
    for (const Warning& w : warnings)
        for (const char* ending : {".png", ".pdf"}) {
            std::string errors;
            const std::string output = TemporaryPath(std::string("_tool_warned") + ending);
            // A warning must not change the status: the run ends with 0, and the file decodes to
            // the full data.
            EXPECT_EQ(
                RunRenderTool("--width 1 --height 1 " + w.arguments + " '" + w.data + "' '" + output + "'",
                              errors),
                0)
                << w.arguments << ending << " " << errors;
            EXPECT_NE(errors.find(w.message), std::string::npos) << errors;
            EXPECT_EQ(Decode(LoadOutput(output), w.format).text, w.data) << w.arguments << ending;
            std::remove(output.c_str());
        }
}
