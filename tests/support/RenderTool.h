#pragma once

#include <string>

// build/render_barcode, the tool that draws one barcode through the output or PDF back end.
extern const std::string RenderTool;

// Runs the tool with the arguments (quoted for the shell), after the environment settings given
// ("NAME=value ...", empty for none); returns its exit status, -1 when a signal ended it, and its standard
// error in `errors`.
int RunRenderTool(const std::string& arguments, std::string& errors, const std::string& environment = {});
