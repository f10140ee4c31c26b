#include "objects/FontCache.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/hashmap.h>
#include <wx/module.h>

namespace
{

// A design uses a handful of faces and sizes; past this many the cache starts afresh.
constexpr size_t MaxFonts = 64;
// Texts kept measured per font: a repaint measures the same labels' texts again, a run of records new
// ones, so a font's list starts afresh once it is this long.
constexpr size_t MaxTextsPerFont = 1024;

using DrawingKey = std::tuple<wxString, double, bool, bool>;
using DcKey = std::tuple<wxString, int, bool, bool, bool, bool>;

struct DcFont {
    wxFont font;
    int averageCharWidth;
    std::unordered_map<wxString, wxSize, wxStringHash, wxStringEqual> extents;
};

// Everything kept, made on first use and released by FontCacheModule before the toolkit goes.
struct Cache {
    std::map<DrawingKey, wxFont> drawingFonts;
    std::map<DcKey, DcFont> dcFonts;
    wxBitmap bitmap{1, 1};
    wxMemoryDC dc{bitmap};
    std::unique_ptr<wxGraphicsContext> gc{wxGraphicsContext::Create(dc)};
    const DcFont* fontOnDc = nullptr; // the font the DC has now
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
    Cache& cache = TheCache();
    const DrawingKey key(face, pointSize, bold, italic);
    auto found = cache.drawingFonts.find(key);
    if (found == cache.drawingFonts.end()) {
        Bound(cache.drawingFonts);
        wxFontInfo info(pointSize);
        info.FaceName(face).Weight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL).Italic(italic);
        found = cache.drawingFonts.emplace(key, wxFont(info)).first;
    }
    return found->second;
}

DcMeasure MeasureOnMemoryDC(const wxString& face, int pointSize, bool bold, bool italic, bool underline,
                            bool strikethrough, const wxString& text)
{
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache& cache = TheCache();
    const DcKey key(face, pointSize, bold, italic, underline, strikethrough);
    auto found = cache.dcFonts.find(key);
    if (found == cache.dcFonts.end()) {
        if (cache.dcFonts.size() >= MaxFonts) {
            cache.dcFonts.clear();
            cache.fontOnDc = nullptr;
        }
        wxFont font(pointSize, wxFONTFAMILY_DEFAULT, italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                    bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, underline, face);
        font.SetStrikethrough(strikethrough);
        cache.dc.SetFont(font);
        found = cache.dcFonts.emplace(key, DcFont{font, cache.dc.GetCharWidth(), {}}).first;
        cache.fontOnDc = &found->second;
    }
    DcFont& font = found->second;
    auto measured = font.extents.find(text);
    if (measured == font.extents.end()) {
        if (font.extents.size() >= MaxTextsPerFont)
            font.extents.clear();
        if (cache.fontOnDc != &font) {
            cache.dc.SetFont(font.font);
            cache.fontOnDc = &font;
        }
        measured = font.extents.emplace(text, cache.dc.GetTextExtent(text)).first;
    }
    return DcMeasure{measured->second, font.averageCharWidth};
}

void MeasureOnGraphicsContext(const wxFont& font, const wxString& text, double* width, double* height)
{
    *width = *height = 0;
    if (text.empty())
        return;
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache& cache = TheCache();
    if (!cache.gc)
        return;
    cache.gc->SetFont(font, *wxBLACK);
    cache.gc->GetTextExtent(text, width, height);
}

} // namespace FontCache
