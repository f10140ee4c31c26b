// Building the pattern of each linear symbology for a typical label text of 12 to 20 characters, as
// every drawing does. Items per second = patterns per second. The linear builders have no peer in
// Debian, so no ratio is printed.

#include <benchmark/benchmark.h>

#include "objects/linear/LinearBuilders.h"

namespace
{

using Builder = wxString (*)(wxString&, wxString&);

void BuildPattern(benchmark::State& state, Builder build, const wchar_t* typed)
{
    const wxString original = typed;
    for (auto _ : state) {
        wxString data = original, text;
        benchmark::DoNotOptimize(build(data, text));
    }
    state.SetItemsProcessed(state.iterations());
}

void BuildGS1_128(benchmark::State& state)
{
    const wxString data = L"(01)09501101530003(10)AB12";
    for (auto _ : state) {
        wxString result, text;
        benchmark::DoNotOptimize(EncodeGS1_128(data, result, text));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(BuildPattern, Code39, EncodeCode39, L"ABCD-1234567 $/+");
BENCHMARK_CAPTURE(BuildPattern, Code39Mod43, EncodeCode39Mod43, L"ABCD-1234567 $/+");
BENCHMARK_CAPTURE(BuildPattern, Code39FullAscii, EncodeCode39FullAscii, L"Label 42, lot a7/b");
BENCHMARK_CAPTURE(BuildPattern, Code93, EncodeCode93, L"Label 42, lot a7/b");
BENCHMARK_CAPTURE(BuildPattern, Code128A, EncodeCode128A, L"ABCD-1234567&#9;XYZ");
BENCHMARK_CAPTURE(BuildPattern, Code128B, EncodeCode128B, L"Label 42, lot a7/b");
BENCHMARK_CAPTURE(BuildPattern, Code128C, EncodeCode128C, L"12345678901234567890");
BENCHMARK(BuildGS1_128);
BENCHMARK_CAPTURE(BuildPattern, Codabar, EncodeCodabar, L"1234-5678$90:12/34");
BENCHMARK_CAPTURE(BuildPattern, Interleaved2of5, EncodeInterleaved2of5, L"1234567890123456");
BENCHMARK_CAPTURE(BuildPattern, Standard2of5, EncodeStandard2of5, L"1234567890123456");
BENCHMARK_CAPTURE(BuildPattern, Code11, EncodeCode11, L"123-4567-890-12");
BENCHMARK_CAPTURE(BuildPattern, MSI, EncodeMSI, L"1234567890123456");
