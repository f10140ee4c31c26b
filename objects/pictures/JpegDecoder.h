#pragma once

#include <cstdint>
#include <wx/gdicmn.h>

#include "objects/pictures/PictureDecoding.h"

class DecodeBudget;
class wxImage;
class wxInputStream;

// Decodes the JPEG in the stream, from its start, with libjpeg: into RGB (CMYK converted as the toolkit
// converts it), scaled while decoding (by eighths, JpegScaleEighths) and then reduced by boxes
// (BoxFactor) when fitWithin is given. A file of more than MaxJpegScans scans or JpegScanPasses passes
// (TooManyScans), one whose file ends before its picture does (CutShort) and one whose data breaks off
// inside the file (Damaged) are not decoded; libjpeg holds at most memoryBound bytes when it is not 0.
// The decode counts against the budget as it goes (the bytes of the file read, each scan's blocks and
// coefficients, the output's; the coefficients, the image and the rows held) and ends as OverBudget
// where it would pass it. Scaled, it does no work that cannot reach the picture made: of the
// coefficients, only those the scaled inverse DCT reads are kept, and at 1/8 or less, where it reads only
// the DC coefficient, the scans that send AC coefficients are passed over, never decoded. The image is set
// only when the outcome is Decoded; every error path frees what the decoder took.
DecodeOutcome DecodeJpeg(wxInputStream& stream, const wxSize& fitWithin, std::uint64_t memoryBound,
                         DecodeBudget& budget, wxImage* image);
