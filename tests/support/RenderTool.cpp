/*
 * Runs the render_barcode tool through the shell with its standard output discarded. Its standard
 * error goes to a temporary file, which is read into errors and deleted.
 */
#include "support/RenderTool.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "support/PdfRender.h"

const std::string RenderTool = std::string(QUILLON_BUILD_DIR) + "/render_barcode";

int RunRenderTool(const std::string& arguments, std::string& errors, const std::string& environment)
{
    const std::string errorFile = TemporaryPath("_render_tool_errors.txt");
    // The environment settings come before the command, so the shell sets them for the tool alone.
    const std::string command =
        environment + " '" + RenderTool + "' " + arguments + " >/dev/null 2>'" + errorFile + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    errors = text.str();
    std::remove(errorFile.c_str());
    // A wait status ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
