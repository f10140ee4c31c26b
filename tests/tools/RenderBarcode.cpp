// render_barcode: draws one barcode as the program prints or exports it, into a PNG (output back end)
// or a one-page PDF (PDF back end). Needs an X display (run it under xvfb-run -a where there is none).

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include "objects/CBarcode.h"
#include "objects/LayoutSettings.h"
#include "objects/StatusLine.h"
#include "panels/logic/TwoDimensionalOptions.h"
#include "platform/SafeFileWrite.h"
#include "support/BarcodeImage.h"
#include "support/WxStart.h"

namespace
{
const char* const Usage =
    "usage: render_barcode [options] SYMBOLOGY DATA OUTPUT\n"
    "  SYMBOLOGY         symbology number (0 Code 39, 1 Code 39 full ASCII, 2 Code 93, 3 UPC-A,\n"
    "                    4 UPC-E, 5 EAN-13, 6 EAN-8, 7 Bookland, 8 Code 128, 9 GS1-128, 10 Codabar,\n"
    "                    11 Interleaved 2 of 5, 13 Standard 2 of 5, 14 Code 11, 15 MSI/Plessey,\n"
    "                    22 Data Matrix, 24 PDF417, 27 QR Code, 29 Aztec Code)\n"
    "  DATA              the barcode's data text\n"
    "  OUTPUT            a .png file (output back end) or a .pdf file (PDF back end)\n"
    "options:\n"
    "  --subset N        Code 128 subset: 0 A, 1 B (default), 2 C\n"
    "  --check           Code 39 mod 43 check character\n"
    "  --ratio R         wide-to-narrow ratio (default 3)\n"
    "  --no-text         hide the human-readable text\n"
    "  --text-position N 0 below (default), 1 above, 2 left, 3 right\n"
    "  --face NAME       face of the human-readable text (default Arial)\n"
    "  --size PT         point size of the human-readable text (default 12)\n"
    "  --option1 N, --option2 N, --option3 N   the two-dimensional options (level, size, Data Matrix\n"
    "                    shape; by default the automatic level and size and the square shape, as the\n"
    "                    barcode panel starts)\n"
    "  --gs1             GS1 mode\n"
    "  --addon DIGITS    EAN-2 or EAN-5 add-on digits\n"
    "  --width W         barcode width in label units (default 2)\n"
    "  --height H        barcode height in label units (default 1)\n"
    "  --angle A         angle in degrees, clockwise (default 0)\n"
    "  --unit inch|mm    label unit (default inch)\n"
    "  --ppu N           output pixels per unit for PNG (default 300)\n"
    "  --margin M        quiet space around the barcode in label units (default 0.25 inch)\n"
    "The page holds what is drawn: a two-dimensional symbol's modules are square and sized from the\n"
    "width alone, so the symbol is as many modules high as it has rows, whatever the height.\n"
    "exit status: 0 drawn (a builder's warning, or a warning that the file saved could not be confirmed on\n"
    "disk, is shown on standard error), 1 bad arguments or file not written, 2 no symbol could be drawn "
    "from\n"
    "the data (and no file is written)\n"
    "It needs an X display, as the program's drawing does: where there is none, run it under xvfb-run -a.\n";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "render_barcode: %s\n%s", message.c_str(), Usage);
    return 1;
}

// The level a barcode has when no --option1 is given: that of the barcode panel's first level item,
// "Auto" or "Auto Select", which leaves the level to the builder. A plain 0 would be PDF417's fixed level
// 0, which corrects no error, and is no Aztec Code level at all.
int DefaultLevel(int symbology)
{
    switch (symbology) {
    case SYMBOLOGY_PDF417:
        return OptionValueOfItem(OptionList::Pdf417Level, 0);
    case SYMBOLOGY_AZTEC:
        return OptionValueOfItem(OptionList::AztecLevel, 0);
    default:
        return 0;
    }
}

// The failure of a write as one message that names the file once: the safe writer's messages name it
// already, a drawing or encoding failure gets it added.
wxString WriteFailure(const wxString& output, const wxString& error)
{
    if (error.Find(output) != wxNOT_FOUND)
        return error;
    return CannotWriteMessage(output, error.empty() ? wxString(wxT("The image could not be encoded as PNG."))
                                                    : error);
}
} // namespace

int main(int argc, char** argv)
{
    // Past a file size limit (ulimit -f) a write then fails as on a full disk and is reported, with the
    // temporary file removed, instead of the signal ending the run.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> flags = {"--check", "--no-text", "--gs1", "--help", "-h"};
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-", 0) == 0 && arg.size() > 1 && !std::isdigit(static_cast<unsigned char>(arg[1]))) {
            bool isFlag = false;
            for (const std::string& f : flags)
                isFlag = isFlag || f == arg;
            if (isFlag) {
                options[arg] = "1";
            } else if (i + 1 < argc) {
                options[arg] = argv[++i];
            } else {
                return Fail("missing value after " + arg);
            }
        } else {
            positional.push_back(arg);
        }
    }
    if (options.count("--help") || options.count("-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (positional.size() != 3)
        return Fail("expected SYMBOLOGY DATA OUTPUT");

    const auto number = [&](const char* name, double fallback) {
        const auto it = options.find(name);
        return it == options.end() ? fallback : std::atof(it->second.c_str());
    };
    const std::string unit = options.count("--unit") ? options["--unit"] : "inch";
    if (unit != "inch" && unit != "mm")
        return Fail("unit must be inch or mm");
    bUseMetric = unit == "mm";

    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!StartWxForTests(wxArgc, wxArgv)) {
        std::fprintf(stderr, "render_barcode: wxWidgets could not start: it needs an X display (where "
                             "there is none, run it under xvfb-run -a).\n");
        return 1;
    }
    wxInitAllImageHandlers();

    wxString refusal;
    InstallStatusLine([&refusal](const wxString& text) { refusal = text; });

    const int symbology = std::atoi(positional[0].c_str());
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0, 0), symbology, wxString::FromUTF8(positional[1]));
    barcode->m_code128Subset = static_cast<int>(number("--subset", CODE128_B));
    barcode->m_code39Check = options.count("--check") > 0;
    barcode->m_ratio = number("--ratio", 3.0);
    barcode->m_showText = options.count("--no-text") == 0;
    barcode->m_textPosition = static_cast<int>(number("--text-position", TEXT_BELOW));
    if (options.count("--face"))
        barcode->m_fontFace = wxString::FromUTF8(options["--face"]);
    barcode->m_fontSize = number("--size", 12.0);
    barcode->m_option1 = static_cast<int>(number("--option1", DefaultLevel(symbology)));
    barcode->m_option2 = static_cast<int>(number("--option2", barcode->m_option2));
    barcode->m_option3 = static_cast<int>(number("--option3", barcode->m_option3));
    barcode->m_gs1Mode = options.count("--gs1") > 0;
    if (options.count("--addon"))
        barcode->m_supplement = wxString::FromUTF8(options["--addon"]);
    barcode->m_width = number("--width", 2.0);
    barcode->SetHeight(number("--height", 1.0));
    barcode->m_angle = number("--angle", 0.0);
    const double margin = number("--margin", bUseMetric ? 6.35 : 0.25);

    const wxString output = wxString::FromUTF8(positional[2]);
    // A symbol that draws nothing writes no file, PNG or PDF.
    bool written = false;
    wxString error, warning;
    if (output.Lower().EndsWith(wxT(".pdf"))) {
        written = WriteBarcodePdf(*barcode, output, margin, &error, &warning);
    } else {
        // Encoded in memory, then written whole through a temporary name: a failed write leaves no
        // half-written file and keeps the one it would have replaced.
        const wxImage image = DrawBarcodeImage(*barcode, number("--ppu", 300.0), margin);
        wxMemoryOutputStream png;
        written = barcode->m_buildFailure.empty() && image.SaveFile(png, wxBITMAP_TYPE_PNG) &&
                  WriteFileSafely(output, png.GetOutputStreamBuffer()->GetBufferStart(), png.GetLength(),
                                  &error, &warning);
    }
    // A builder's warning (a level it replaced, say) still draws the symbol: it is shown, and the run
    // succeeds. Only a symbol that could not be drawn fails with status 2.
    if (!refusal.empty())
        std::fprintf(stderr, "%s\n", static_cast<const char*>(refusal.utf8_str()));
    int status = 0;
    if (!barcode->m_buildFailure.empty()) {
        if (refusal.empty())
            std::fprintf(stderr, "%s\n", static_cast<const char*>(barcode->m_buildFailure.utf8_str()));
        status = 2;
    } else if (!written) {
        std::fprintf(stderr, "render_barcode: %s\n",
                     static_cast<const char*>(WriteFailure(output, error).utf8_str()));
        status = 1;
    } else if (!warning.empty()) {
        // Saved, but not confirmed on disk: said, and the run still succeeds.
        std::fprintf(stderr, "render_barcode: %s\n", static_cast<const char*>(warning.utf8_str()));
    }
    barcode.reset();
    wxEntryCleanup();
    return status;
}
