// QR Code version 40-L from 2,900 bytes: our builder against Debian's libqrencode, in the same run.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench/PeerRatio.h"
#include "objects/CBarcode.h"
#include "symbols2d/QrCode.h"
#include "symbols2d/SymbolFrame.h"

#ifdef QUILLON_HAVE_PEERS
#include <qrencode.h>
#endif

namespace
{

// Lower-case letters: byte mode in both encoders, 2,900 bytes need version 40 at level L.
std::string BenchData()
{
    std::string text;
    for (int i = 0; i < 2900; ++i)
        text += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return text;
}

// One build as the draw function makes it: cleared matrix, then the builder.
void BuildOurs(CBarcode& barcode, const wxString& data, int length)
{
    std::memset(barcode.m_moduleMatrix, 0, sizeof barcode.m_moduleMatrix);
    if (EncodeQrCode(barcode, data, length) != SYMBOL_OK || barcode.m_rows != 177)
        std::abort();
}

std::unique_ptr<CBarcode> BenchBarcode()
{
    auto barcode = std::make_unique<CBarcode>();
    barcode->m_symbology = SYMBOLOGY_QR_CODE;
    barcode->m_option1 = 1; // level L
    barcode->m_option2 = 40;
    return barcode;
}

void BM_QrCode40L_Ours(benchmark::State& state)
{
    const std::string text = BenchData();
    const wxString data = wxString::FromUTF8(text.c_str());
    auto barcode = BenchBarcode();
    for (auto _ : state) {
        BuildOurs(*barcode, data, static_cast<int>(text.size()));
        benchmark::DoNotOptimize(barcode->m_moduleMatrix);
    }
}
BENCHMARK(BM_QrCode40L_Ours)->Unit(benchmark::kMicrosecond);

#ifdef QUILLON_HAVE_PEERS

void BuildPeer(const std::string& text)
{
    QRcode* code = QRcode_encodeString8bit(text.c_str(), 40, QR_ECLEVEL_L);
    if (code == nullptr || code->width != 177)
        std::abort();
    benchmark::DoNotOptimize(code->data);
    QRcode_free(code);
}

void BM_QrCode40L_Libqrencode(benchmark::State& state)
{
    const std::string text = BenchData();
    for (auto _ : state)
        BuildPeer(text);
}
BENCHMARK(BM_QrCode40L_Libqrencode)->Unit(benchmark::kMicrosecond);

// Both encoders in turn within each iteration; the counter "ratio" is ours / libqrencode (target: <= 1).
void BM_QrCode40L_Ratio(benchmark::State& state)
{
    const std::string text = BenchData();
    const wxString data = wxString::FromUTF8(text.c_str());
    auto barcode = BenchBarcode();
    MeasureAgainstPeer(
        state, "libqrencode", [&] { BuildOurs(*barcode, data, static_cast<int>(text.size())); },
        [&] { BuildPeer(text); });
}
BENCHMARK(BM_QrCode40L_Ratio)->Unit(benchmark::kMicrosecond);

#endif

} // namespace
