#include "objects/pictures/PictureDecoding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <wx/image.h>

bool IsFitGiven(const wxSize& fitWithin)
{
    return fitWithin.x > 0 && fitWithin.y > 0;
}

std::uint64_t JpegScanWork(std::uint64_t blocks, bool refines, int first, int last)
{
    const int band = refines && first <= last && first < 64 ? std::min(last, 63) - first + 1 : 0;
    return blocks * std::uint64_t(64 + band);
}

std::uint64_t BoxedSide(std::uint64_t side, int factor)
{
    return (side + static_cast<std::uint64_t>(factor) - 1) / static_cast<std::uint64_t>(factor);
}

namespace
{
// How many times the pixels a fit shows a picture of extreme shape may keep (BoxFactor).
constexpr double MaxShownPixelsTimes = 16;
} // namespace

int BoxFactor(std::uint64_t width, std::uint64_t height, const wxSize& fitWithin)
{
    if (!IsFitGiven(fitWithin) || width == 0 || height == 0)
        return 1;
    const auto fitX = static_cast<std::uint64_t>(fitWithin.x), fitY = static_cast<std::uint64_t>(fitWithin.y);
    // The largest factor whose boxes still number fitWithin on each side (ceil(side / floor(side / fit))
    // is at least fit), at most MaxBoxFactor.
    std::uint64_t factor = std::min(width / fitX, height / fitY);
    // A side shorter than its fit cannot cover it at any factor, and must not keep a picture of extreme
    // shape (a row of a million pixels) at its full size: the longer side then reduces it, as far as it
    // takes to hold no more than MaxShownPixelsTimes the pixels fitWithin shows, never below its fit.
    if (factor == 0) {
        const double shown = double(fitX) * double(fitY) * MaxShownPixelsTimes;
        const double pixels = double(width) * double(height);
        if (pixels > shown)
            factor = std::min(static_cast<std::uint64_t>(std::ceil(std::sqrt(pixels / shown))),
                              std::max(width / fitX, height / fitY));
    }
    return static_cast<int>(std::clamp<std::uint64_t>(factor, 1, MaxBoxFactor));
}

std::uint64_t JpegScaledSide(std::uint64_t side, int eighths)
{
    return (side * static_cast<std::uint64_t>(eighths) + 7) / 8;
}

int JpegScaleEighths(std::uint64_t width, std::uint64_t height, const wxSize& fitWithin)
{
    if (!IsFitGiven(fitWithin))
        return 8;
    for (int eighths = 1; eighths < 8; ++eighths)
        if (JpegScaledSide(width, eighths) >= static_cast<std::uint64_t>(fitWithin.x) &&
            JpegScaledSide(height, eighths) >= static_cast<std::uint64_t>(fitWithin.y))
            return eighths;
    return 8;
}

BoxReducer::BoxReducer(int width, int height, int factor, int channels, bool interlaced)
    : m_width(width), m_height(height), m_factor(std::max(1, factor)), m_channels(channels),
      m_outWidth(int(BoxedSide(std::uint64_t(width), m_factor))),
      m_outHeight(int(BoxedSide(std::uint64_t(height), m_factor))), m_interlaced(interlaced)
{
    const size_t pixels = size_t(m_outWidth) * size_t(m_outHeight);
    // The image takes these blocks as its own, so they come from malloc.
    m_rgb = static_cast<unsigned char*>(std::malloc(pixels * 3));
    if (channels == 4)
        m_alpha = static_cast<unsigned char*>(std::malloc(pixels));
    m_ok = m_rgb && (channels != 4 || m_alpha);
    if (m_ok && m_factor > 1) {
        try {
            m_sums.assign(size_t(m_outWidth) * size_t(channels) * (interlaced ? size_t(m_outHeight) : 1), 0);
        } catch (const std::bad_alloc&) {
            m_ok = false;
        }
    }
}

BoxReducer::~BoxReducer()
{
    std::free(m_rgb);
    std::free(m_alpha);
}

void BoxReducer::Row(const unsigned char* pixels)
{
    if (m_nextRow >= m_height)
        return;
    const int y = m_nextRow++;
    if (m_factor == 1) {
        Pixels(y, 0, 1, m_width, pixels);
        return;
    }
    for (int x = 0; x < m_width; ++x) {
        std::uint32_t* sum = &m_sums[size_t(x / m_factor) * size_t(m_channels)];
        for (int c = 0; c < m_channels; ++c)
            sum[c] += pixels[size_t(x) * size_t(m_channels) + size_t(c)];
    }
    if ((y + 1) % m_factor == 0 || y + 1 == m_height) {
        Emit(y / m_factor, m_sums.data(), y % m_factor + 1);
        std::fill(m_sums.begin(), m_sums.end(), 0);
    }
}

void BoxReducer::Pixels(int y, int first, int step, int count, const unsigned char* pixels)
{
    if (m_factor == 1) {
        const size_t row = size_t(y) * size_t(m_width);
        for (int k = 0, x = first; k < count; ++k, x += step) {
            const unsigned char* p = pixels + size_t(k) * size_t(m_channels);
            std::memcpy(m_rgb + (row + size_t(x)) * 3, p, 3);
            if (m_alpha)
                m_alpha[row + size_t(x)] = p[3];
        }
        return;
    }
    std::uint32_t* sums = &m_sums[size_t(y / m_factor) * size_t(m_outWidth) * size_t(m_channels)];
    for (int k = 0, x = first; k < count; ++k, x += step) {
        std::uint32_t* sum = sums + size_t(x / m_factor) * size_t(m_channels);
        for (int c = 0; c < m_channels; ++c)
            sum[c] += pixels[size_t(k) * size_t(m_channels) + size_t(c)];
    }
}

void BoxReducer::Emit(int outY, const std::uint32_t* sums, int rows)
{
    const size_t row = size_t(outY) * size_t(m_outWidth);
    for (int x = 0; x < m_outWidth; ++x) {
        const std::uint32_t count = std::uint32_t(std::min(m_factor, m_width - x * m_factor) * rows);
        const std::uint32_t* sum = sums + size_t(x) * size_t(m_channels);
        unsigned char* rgb = m_rgb + (row + size_t(x)) * 3;
        for (int c = 0; c < 3; ++c)
            rgb[c] = static_cast<unsigned char>((sum[c] + count / 2) / count);
        if (m_alpha)
            m_alpha[row + size_t(x)] = static_cast<unsigned char>((sum[3] + count / 2) / count);
    }
}

void BoxReducer::Finish(wxImage* image)
{
    if (m_factor > 1 && m_interlaced)
        for (int outY = 0; outY < m_outHeight; ++outY)
            Emit(outY, &m_sums[size_t(outY) * size_t(m_outWidth) * size_t(m_channels)],
                 std::min(m_factor, m_height - outY * m_factor));
    image->Create(m_outWidth, m_outHeight, m_rgb);
    m_rgb = nullptr;
    if (m_alpha) {
        image->SetAlpha(m_alpha);
        m_alpha = nullptr;
    }
}
