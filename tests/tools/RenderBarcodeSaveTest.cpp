// render_barcode's saves where the system fails them in part, the faults made by the save fault shim.

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "support/BarcodeImage.h"
#include "support/PdfRender.h"
#include "support/RenderTool.h"

namespace
{
// Runs the tool with the shim making the faults given.
int RunToolWithFaults(const std::string& faults, const std::string& arguments, std::string& errors)
{
    return RunRenderTool(arguments, errors,
                         "QUILLON_SAVE_FAULTS=" + faults + " LD_PRELOAD='" + SAVE_FAULT_SHIM + "'");
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
} // namespace

// A folder sync that fails once the file is in place: the file is saved, the run succeeds and says that the
// system could not confirm it on disk. Without /proc to link the unnamed file through, the file is saved
// under a temporary name of its own first: saved, without a word.
TEST(RenderBarcodeSave, SaysWhatTheSaveCouldNotConfirmAndSavesWithoutProc)
{
    for (const char* ending : {".png", ".pdf"})
        for (const std::string faults : {"folder-sync", "proc-links"}) {
            SCOPED_TRACE(faults + ending);
            const std::string output = TemporaryPath(std::string("_saved") + ending);
            std::string errors;
            EXPECT_EQ(RunToolWithFaults(faults, "8 'Saved 128' '" + output + "'", errors), 0) << errors;
            const std::string said =
                faults == "folder-sync"
                    ? "render_barcode: The file '" + output +
                          "' was saved, but the system could not confirm that it is safely on disk: "
                          "Input/output error.\n"
                    : "";
            EXPECT_EQ(errors, said);
            const std::string saved = Contents(output);
            EXPECT_EQ(saved.size() > 4 ? saved.substr(1, 3) : saved, ending[2] == 'n' ? "PNG" : "PDF");
            std::remove(output.c_str());
        }
}
