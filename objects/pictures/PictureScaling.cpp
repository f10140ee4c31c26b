#include "objects/pictures/PictureScaling.h"

#include "objects/pictures/DecodeBudget.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// The source pixels and weights one pixel of the result takes along one direction.
struct Taps {
    int first = 0; // box averaging: the first and last pixel of the box
    int last = 0;
    int offset[4] = {0, 0, 0, 0}; // bicubic: the four pixels about the sample and their weights
    double weight[4] = {0, 0, 0, 0};
};

// The cubic B-spline's weight at a distance from the sample.
double SplineWeight(double distance)
{
    const auto cube = [](double value) { return value <= 0.0 ? 0.0 : value * value * value; };
    return (cube(distance + 2) - 4 * cube(distance + 1) + 6 * cube(distance) - 4 * cube(distance - 1)) / 6;
}

// Bicubic taps of the result pixels [from, to) of `scaled` pixels made from `source`: the ends of the two
// ranges meet, a single pixel samples the middle.
std::vector<Taps> BicubicTaps(int source, int scaled, int from, int to)
{
    std::vector<Taps> taps(static_cast<std::size_t>(to - from));
    const double step = scaled > 1 ? static_cast<double>(source - 1) / (scaled - 1) : 0.0;
    for (int d = from; d < to; ++d) {
        const double sample =
            scaled > 1 ? static_cast<double>(d) * step : static_cast<double>(source - 1) / 2.0;
        const double fraction = sample - static_cast<int>(sample);
        Taps& tap = taps[static_cast<std::size_t>(d - from)];
        for (int k = -1; k <= 2; ++k) {
            const double at = sample + k;
            tap.offset[k + 1] = at < 0.0 ? 0 : at >= source ? source - 1 : static_cast<int>(at);
            tap.weight[k + 1] = SplineWeight(k - fraction);
        }
    }
    return taps;
}

// Box-averaging taps of the result pixels [from, to) of `scaled` pixels made from the larger `source`:
// every source pixel that the result pixel's span overlaps, each alike.
std::vector<Taps> BoxTaps(int source, int scaled, int from, int to)
{
    std::vector<Taps> taps(static_cast<std::size_t>(to - from));
    for (int d = from; d < to; ++d) {
        Taps& tap = taps[static_cast<std::size_t>(d - from)];
        tap.first = static_cast<int>(static_cast<long long>(d) * source / scaled);
        tap.last = static_cast<int>((static_cast<long long>(d + 1) * source + scaled - 1) / scaled) - 1;
    }
    return taps;
}

// The sums of one pixel of the result: red, green and blue, each weighted by its opacity where the image
// has alpha, the opacity and the weights.
struct Sums {
    double red = 0, green = 0, blue = 0, opacity = 0, weights = 0;
};

// The work of a source pixel a pixel of the part reads, its channels weighed and summed, and of a pixel of
// the part besides: its sums divided and stored.
constexpr std::uint64_t TapUnits = 2, PixelUnits = 6;

// Fills the part pixel by pixel from the taps across and down, each pixel from the sums addAll(row, column,
// add) gathers through add(sourceIndex, weight). A box average divides by its weights and cuts; a bicubic
// sum, whose weights make one, is rounded: as the toolkit writes each. Each row's work is spent from the
// budget, when one is given, before the row is made: its source rows (rowTaps) times the source pixels a
// row of them gives the part (tapsAcross), and its pixels. False when the budget is spent.
template <typename RowTaps, typename AddAll>
bool FillPart(const wxImage& image, const std::vector<Taps>& across, const std::vector<Taps>& down,
              bool average, wxImage* part, DecodeBudget* budget, std::uint64_t tapsAcross, RowTaps rowTaps,
              AddAll addAll)
{
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    unsigned char* out = part->GetData();
    unsigned char* outAlpha = alpha ? part->GetAlpha() : nullptr;
    const double rounding = average ? 0.0 : 0.5;
    for (const Taps& row : down) {
        if (budget && !budget->Spend(rowTaps(row) * tapsAcross * TapUnits + across.size() * PixelUnits))
            return false;
        for (const Taps& column : across) {
            Sums sums;
            addAll(row, column, [&](std::size_t at, double weight) {
                const double a = alpha ? alpha[at] : 1.0;
                sums.red += rgb[at * 3] * weight * a;
                sums.green += rgb[at * 3 + 1] * weight * a;
                sums.blue += rgb[at * 3 + 2] * weight * a;
                sums.opacity += a * weight;
                sums.weights += weight;
            });
            const double divisor = average ? sums.weights : 1.0;
            if (alpha) {
                const bool seen = sums.opacity != 0;
                *out++ = seen ? static_cast<unsigned char>(sums.red / sums.opacity + rounding) : 0;
                *out++ = seen ? static_cast<unsigned char>(sums.green / sums.opacity + rounding) : 0;
                *out++ = seen ? static_cast<unsigned char>(sums.blue / sums.opacity + rounding) : 0;
                *outAlpha++ = static_cast<unsigned char>(sums.opacity / divisor);
            } else {
                *out++ = static_cast<unsigned char>(sums.red / divisor + rounding);
                *out++ = static_cast<unsigned char>(sums.green / divisor + rounding);
                *out++ = static_cast<unsigned char>(sums.blue / divisor + rounding);
            }
        }
    }
    return true;
}

bool BoxPart(const wxImage& image, const std::vector<Taps>& across, const std::vector<Taps>& down,
             wxImage* part, DecodeBudget* budget)
{
    const std::size_t width = static_cast<std::size_t>(image.GetWidth());
    std::uint64_t tapsAcross = 0;
    for (const Taps& column : across)
        tapsAcross += std::uint64_t(column.last - column.first + 1);
    return FillPart(
        image, across, down, true, part, budget, tapsAcross,
        [](const Taps& row) { return std::uint64_t(row.last - row.first + 1); },
        [width](const Taps& row, const Taps& column, auto add) {
            for (int y = row.first; y <= row.last; ++y)
                for (int x = column.first; x <= column.last; ++x)
                    add(y * width + x, 1.0);
        });
}

bool BicubicPart(const wxImage& image, const std::vector<Taps>& across, const std::vector<Taps>& down,
                 wxImage* part, DecodeBudget* budget)
{
    const std::size_t width = static_cast<std::size_t>(image.GetWidth());
    return FillPart(
        image, across, down, false, part, budget, 4 * std::uint64_t(across.size()),
        [](const Taps&) { return std::uint64_t{4}; },
        [width](const Taps& row, const Taps& column, auto add) {
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 4; ++i)
                    add(row.offset[k] * width + column.offset[i], row.weight[k] * column.weight[i]);
        });
}
} // namespace

std::string PicturePart::Name() const
{
    const std::string size = std::to_string(whole.x) + 'x' + std::to_string(whole.y);
    if (IsWhole())
        return size;
    return std::to_string(pixels.x) + ',' + std::to_string(pixels.y) + ' ' + std::to_string(pixels.width) +
           'x' + std::to_string(pixels.height) + " of " + size;
}

namespace
{
// Holds bytes in a budget, when one is given, until it goes.
class HeldBytes
{
  public:
    HeldBytes(DecodeBudget* budget, std::uint64_t bytes) : m_budget(budget), m_bytes(bytes)
    {
        m_held = !budget || budget->Hold(bytes);
    }
    ~HeldBytes()
    {
        if (m_budget && m_held)
            m_budget->Release(m_bytes);
    }
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;
    bool IsHeld() const { return m_held; }

  private:
    DecodeBudget* m_budget;
    std::uint64_t m_bytes;
    bool m_held;
};
} // namespace

wxImage ScalePart(const wxImage& image, const PicturePart& part, DecodeBudget* budget)
{
    const wxSize& whole = part.whole;
    const wxRect cut = part.pixels.Intersect(wxRect(whole));
    if (!image.IsOk() || cut.IsEmpty())
        return wxImage();
    const std::size_t pixels = static_cast<std::size_t>(cut.width) * static_cast<std::size_t>(cut.height);
    const HeldBytes held(budget, pixels * (image.HasAlpha() ? 4 : 3));
    if (!held.IsHeld())
        return wxImage();
    if (image.GetSize() == whole)
        return !budget || budget->Spend(pixels) ? image.GetSubImage(cut) : wxImage();
    wxImage result;
    try {
        // Allocated here in full sizes: the toolkit's own allocation gives no answer for a part it cannot
        // hold.
        auto* rgb = static_cast<unsigned char*>(std::malloc(pixels * 3));
        if (!rgb)
            return wxImage();
        result.SetData(rgb, cut.width, cut.height);
        if (image.HasAlpha()) {
            auto* alpha = static_cast<unsigned char*>(std::malloc(pixels));
            if (!alpha)
                return wxImage();
            result.SetAlpha(alpha);
        }
        if (image.HasMask())
            result.SetMaskColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue());
        // As the toolkit's high quality: box averaging where both sides shrink, bicubic otherwise.
        const bool made =
            whole.x < image.GetWidth() && whole.y < image.GetHeight()
                ? BoxPart(image, BoxTaps(image.GetWidth(), whole.x, cut.x, cut.GetRight() + 1),
                          BoxTaps(image.GetHeight(), whole.y, cut.y, cut.GetBottom() + 1), &result, budget)
                : BicubicPart(image, BicubicTaps(image.GetWidth(), whole.x, cut.x, cut.GetRight() + 1),
                              BicubicTaps(image.GetHeight(), whole.y, cut.y, cut.GetBottom() + 1), &result,
                              budget);
        if (!made)
            return wxImage();
    } catch (const std::bad_alloc&) {
        return wxImage();
    }
    return result;
}
