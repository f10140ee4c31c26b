#pragma once

#include <string>
#include <wx/gdicmn.h>
#include <wx/image.h>

class DecodeBudget;

// The pixels `pixels` of a picture scaled to `whole`.
struct PicturePart {
    wxSize whole;
    wxRect pixels;

    bool IsWhole() const { return pixels == wxRect(whole); }
    bool operator==(const PicturePart& other) const { return whole == other.whole && pixels == other.pixels; }
    // "W x H" for the whole picture, "x,y w x h of W x H" for a part, as the kept images name it.
    std::string Name() const;
};

// The pixels part.pixels of image.Scale(part.whole.x, part.whole.y, wxIMAGE_QUALITY_HIGH), made without the
// rest: each pixel of the toolkit's scaling depends only on its place and on the two sizes, so a part comes
// out exactly as it would in the whole image. A picture placed far larger than what shows of it is scaled
// only for what shows. The part is cut to the whole size; an empty result for an empty part, an image
// not OK, or no memory for the part. Usable on any thread. Given a budget (the decode's, when the part
// is what is kept of a decoded picture), the part's memory is held in it while it is made and its work
// spent from it row by row, priced as measured here (a unit for each source pixel a pixel of the part
// reads, PixelUnits for each pixel besides); an empty result once it is spent.
wxImage ScalePart(const wxImage& image, const PicturePart& part, DecodeBudget* budget = nullptr);
