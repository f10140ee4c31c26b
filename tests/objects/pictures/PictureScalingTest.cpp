// A part of a scaled picture is made alone with the very pixels the toolkit's high-quality scaling gives
// the whole: box averaging where both sides shrink, bicubic otherwise, with and without alpha.

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <wx/image.h>

#include "objects/pictures/PictureScaling.h"

// Checks that ScalePart, given a source image and a PicturePart holding the whole scaled size and
// a rectangle within it, gives exactly the pixels of that rectangle cut from the toolkit's
// high-quality scaling of the whole image. Each source and scaled size pair is tried with random
// colours, with and without alpha. The whole is scaled once, then four parts are compared: first
// the full rectangle, then three random ones. Colour bytes must match exactly, and so must alpha
// bytes when the image has alpha.
TEST(PictureScaling, PartsHaveTheWholeScalingsPixels)
{
    const struct {
        wxSize source, scaled;
    } sizes[] = {{{1, 1}, {37, 21}},        {{240, 160}, {31, 19}},  {{240, 160}, {500, 300}},
                 {{1000, 700}, {333, 211}}, {{7, 5}, {1, 3}},        {{5, 300}, {400, 12}},
                 {{64, 64}, {63, 64}},      {{300, 200}, {299, 199}}};
    // A fixed seed draws the same pixels and parts on every run, so a failure repeats.
    std::mt19937 random(7);
    for (const auto& size : sizes)
        for (const bool alpha : {false, true}) {
            wxImage image(size.source);
            if (alpha)
                image.InitAlpha();
            const int pixels = size.source.x * size.source.y;
            for (int i = 0; i < pixels * 3; ++i)
                image.GetData()[i] = static_cast<unsigned char>(random());
            // About one pixel in three gets zero alpha, so parts mix fully transparent pixels with
            // others.
            for (int i = 0; alpha && i < pixels; ++i)
                image.GetAlpha()[i] = random() % 3 == 0 ? 0 : static_cast<unsigned char>(random());
            const wxImage whole = image.Scale(size.scaled.x, size.scaled.y, wxIMAGE_QUALITY_HIGH);
            for (int round = 0; round < 4; ++round) {
                const int x = round == 0 ? 0 : static_cast<int>(random() % size.scaled.x);
                const int y = round == 0 ? 0 : static_cast<int>(random() % size.scaled.y);
                // A width of 1 plus a draw below scaled.x minus x keeps the part at least one
                // pixel wide and inside the right edge; for example, a scaled width of 31 and an x
                // of 30 gives a width of 1.
                const wxRect part = round == 0
                                        ? wxRect(size.scaled)
                                        : wxRect(x, y, 1 + static_cast<int>(random() % (size.scaled.x - x)),
                                                 1 + static_cast<int>(random() % (size.scaled.y - y)));
                SCOPED_TRACE(testing::Message()
                             << size.source.x << "x" << size.source.y << " to " << size.scaled.x << "x"
                             << size.scaled.y << ", part at " << x << "," << y);
                const wxImage made = ScalePart(image, PicturePart{size.scaled, part});
                const wxImage expected = whole.GetSubImage(part);
                ASSERT_EQ(made.GetSize(), expected.GetSize());
                ASSERT_EQ(made.HasAlpha(), alpha);
                const int count = part.width * part.height;
                // The data is packed RGB, three bytes a pixel, and the sizes were asserted equal,
                // so both buffers hold this many bytes.
                EXPECT_TRUE(std::equal(made.GetData(), made.GetData() + count * 3, expected.GetData()));
                EXPECT_TRUE(!alpha ||
                            std::equal(made.GetAlpha(), made.GetAlpha() + count, expected.GetAlpha()));
            }
        }
}
