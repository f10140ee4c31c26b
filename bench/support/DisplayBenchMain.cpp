// The entry of the benchmarks that draw through wxWidgets (memory bitmaps, graphics contexts, fonts):
// the toolkit is started on a display first, which xvfb-run provides.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp());
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "%s needs a graphical display: run it under xvfb-run.\n", argv[0]);
        return 1;
    }
    wxInitAllImageHandlers();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
