// Data Matrix 144 x 144 from 1,500 bytes: our builder against Debian's libdmtx, in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/PeerRatio.h"
#include "objects/CBarcode.h"
#include "symbols2d/DataMatrix.h"
#include "symbols2d/SymbolFrame.h"

#ifdef QUILLON_HAVE_PEERS
#include <dmtx.h>
#endif

namespace
{

constexpr int Size144 = 24; // the m_option2 of 144 x 144

// Lower-case words with digits and punctuation, as a long label text has them.
std::string BenchData()
{
    std::string text;
    for (int i = 0; text.size() < 1500; ++i) {
        text += static_cast<char>('a' + (i * 7 + i / 26) % 26);
        if (i % 9 == 8)
            text += i % 27 == 26 ? ", 42 " : " ";
    }
    text.resize(1500);
    return text;
}

// One build as the draw function makes it: cleared matrix, then the builder.
void BuildOurs(CBarcode& barcode, const wxString& data, int length)
{
    std::memset(barcode.m_moduleMatrix, 0, sizeof barcode.m_moduleMatrix);
    if (EncodeDataMatrix(barcode, data, length) != SYMBOL_OK || barcode.m_rows != 144)
        std::abort();
}

std::unique_ptr<CBarcode> BenchBarcode()
{
    auto barcode = std::make_unique<CBarcode>();
    barcode->m_symbology = SYMBOLOGY_DATA_MATRIX;
    barcode->m_option2 = Size144;
    return barcode;
}

void BM_DataMatrix144_Ours(benchmark::State& state)
{
    const std::string text = BenchData();
    const wxString data = wxString::FromUTF8(text.c_str());
    auto barcode = BenchBarcode();
    for (auto _ : state) {
        BuildOurs(*barcode, data, static_cast<int>(text.size()));
        benchmark::DoNotOptimize(barcode->m_moduleMatrix);
    }
}
BENCHMARK(BM_DataMatrix144_Ours)->Unit(benchmark::kMicrosecond);

#ifdef QUILLON_HAVE_PEERS

// libdmtx in its default (ASCII) encodation, drawn one pixel per module without margin.
void BuildPeer(std::string& text)
{
    DmtxEncode* encode = dmtxEncodeCreate();
    dmtxEncodeSetProp(encode, DmtxPropSizeRequest, DmtxSymbol144x144);
    dmtxEncodeSetProp(encode, DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(encode, DmtxPropMarginSize, 0);
    if (dmtxEncodeDataMatrix(encode, static_cast<int>(text.size()),
                             reinterpret_cast<unsigned char*>(&text[0])) != DmtxPass ||
        dmtxImageGetProp(encode->image, DmtxPropWidth) != 144)
        std::abort();
    benchmark::DoNotOptimize(encode->image->pxl);
    dmtxEncodeDestroy(&encode);
}

void BM_DataMatrix144_Libdmtx(benchmark::State& state)
{
    std::string text = BenchData();
    for (auto _ : state)
        BuildPeer(text);
}
BENCHMARK(BM_DataMatrix144_Libdmtx)->Unit(benchmark::kMicrosecond);

// Both encoders in turn within each iteration; the counter "ratio" is ours / libdmtx (target: <= 0.5).
void BM_DataMatrix144_Ratio(benchmark::State& state)
{
    std::string text = BenchData();
    const wxString data = wxString::FromUTF8(text.c_str());
    auto barcode = BenchBarcode();
    MeasureAgainstPeer(
        state, "libdmtx", [&] { BuildOurs(*barcode, data, static_cast<int>(text.size())); },
        [&] { BuildPeer(text); });
}
BENCHMARK(BM_DataMatrix144_Ratio)->Unit(benchmark::kMicrosecond);

#endif

} // namespace
