#include "objects/FontCache.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <wx/hashmap.h>
#include <wx/module.h>

#include "platform/OutputText.h"

namespace
{

// A design uses a handful of faces and sizes; past this many the cache starts afresh.
constexpr size_t MaxFonts = 64;
// Texts kept measured per font: a repaint measures the same labels' texts again, a run of records new
// ones, so a font's list starts afresh once it is this long.
constexpr size_t MaxTextsPerFont = 1024;

using FontKey = std::tuple<wxString, double, bool, bool>;
// Width, height and baseline of a text in points.
struct TextSize {
    double width, height, baseline;
};
using TextSizes = std::unordered_map<wxString, TextSize, wxStringHash, wxStringEqual>;
using FaceKey = std::tuple<wxString, bool, bool>;

// A font that measures texts and the sizes it measured. Its font is made, used and destroyed only under
// the cache's mutex and never copied out: wxFont counts its references without a lock, and the PDF
// worker measures too.
struct MeasuringFont {
    wxFont font;
    TextSizes sizes;
};

// Everything kept, made on first use and released by FontCacheModule before the toolkit goes.
struct Cache {
    std::map<FontKey, wxFont> drawingFonts;
    std::map<FontKey, MeasuringFont> printedSizes;
    std::map<FaceKey, FontLineMetrics> lineMetrics;
};

std::mutex& CacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<Cache>& CacheHolder()
{
    static std::unique_ptr<Cache> cache;
    return cache;
}

Cache& TheCache()
{
    std::unique_ptr<Cache>& cache = CacheHolder();
    if (!cache)
        cache = std::make_unique<Cache>();
    return *cache;
}

template <typename Map> void Bound(Map& map)
{
    if (map.size() >= MaxFonts)
        map.clear();
}

wxFont MakeFont(const FontKey& key)
{
    const auto& [face, pointSize, bold, italic] = key;
    wxFontInfo info(pointSize);
    info.FaceName(face).Weight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL).Italic(italic);
    return wxFont(info);
}

// The caller holds the cache mutex.
const wxFont& KeptFont(Cache& cache, const FontKey& key)
{
    auto found = cache.drawingFonts.find(key);
    if (found == cache.drawingFonts.end()) {
        Bound(cache.drawingFonts);
        found = cache.drawingFonts.emplace(key, MakeFont(key)).first;
    }
    return found->second;
}

class FontCacheModule : public wxModule
{
  public:
    bool OnInit() override { return true; }
    void OnExit() override
    {
        std::lock_guard<std::mutex> lock(CacheMutex());
        CacheHolder().reset();
    }

  private:
    wxDECLARE_DYNAMIC_CLASS(FontCacheModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(FontCacheModule, wxModule);

} // namespace

namespace FontCache
{

wxFont DrawingFont(const wxString& face, double pointSize, bool bold, bool italic)
{
    std::lock_guard<std::mutex> lock(CacheMutex());
    return KeptFont(TheCache(), FontKey(face, pointSize, bold, italic));
}

void PrintedTextSize(const wxString& face, double pointSize, bool bold, bool italic, const wxString& text,
                     double* widthPoints, double* heightPoints, double* baselinePoints)
{
    *widthPoints = *heightPoints = 0.0;
    if (baselinePoints)
        *baselinePoints = 0.0;
    if (text.empty())
        return;
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache& cache = TheCache();
    const FontKey key(face, pointSize, bold, italic);
    auto font = cache.printedSizes.find(key);
    if (font == cache.printedSizes.end()) {
        Bound(cache.printedSizes);
        font = cache.printedSizes.emplace(key, MeasuringFont{MakeFont(key), TextSizes()}).first;
    }
    TextSizes& sizes = font->second.sizes;
    auto measured = sizes.find(text);
    if (measured == sizes.end()) {
        if (sizes.size() >= MaxTextsPerFont)
            sizes.clear();
        TextSize size{};
        MeasureOutputText(font->second.font, text, &size.width, &size.height, &size.baseline);
        measured = sizes.emplace(text, size).first;
    }
    *widthPoints = measured->second.width;
    *heightPoints = measured->second.height;
    if (baselinePoints)
        *baselinePoints = measured->second.baseline;
}

FontLineMetrics LineMetrics(const wxString& face, bool bold, bool italic)
{
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache& cache = TheCache();
    const FaceKey key(face, bold, italic);
    auto known = cache.lineMetrics.find(key);
    if (known == cache.lineMetrics.end()) {
        Bound(cache.lineMetrics);
        known = cache.lineMetrics.emplace(key, LineMetricsOfFace(face, bold, italic)).first;
    }
    return known->second;
}

} // namespace FontCache
