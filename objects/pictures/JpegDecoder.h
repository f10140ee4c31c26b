#pragma once

#include <cstdint>
#include <wx/gdicmn.h>

#include "objects/pictures/PictureDecoding.h"

class DecodeBudget;
class wxImage;
class wxInputStream;

// Decodes the JPEG in the stream, from its start, with libjpeg: into RGB (CMYK converted as the toolkit
// converts it), scaled while decoding (by eighths, JpegScaleEighths) and then reduced by boxes, each side
// by its own factor (BoxFactorsFor), when fitWithin is given. A file of more than MaxJpegScans scans or
// JpegScanPasses passes (TooManyScans), an arithmetic-coded one of too little data for its scans' work
// (TooLittleData), one whose file ends before its picture does (CutShort), one whose data breaks off
// inside the file and one whose scans never send a component's DC coefficients (Damaged) are not
// decoded; libjpeg holds at most memoryBound bytes when it is not 0. Its scans are walked once, as libjpeg
// reads them. The decode counts against the budget as it goes (the bytes of the file read, handed on, priced
// by their scan's coding, and left out, each scan's blocks and coefficients, the output's; the coefficients,
// the image and the rows held), and ends as OverBudget where it would pass it, the processor time its bound
// included. Scaled, it does no work that cannot reach the picture made: of the coefficients, only those the
// scaled inverse DCT reads are kept, and at 1/8 or less, where it reads only the DC coefficient, the scans
// that send AC coefficients are passed over, never decoded. The image is set only when the outcome is
// Decoded; every error path frees what the decoder took.
DecodeOutcome DecodeJpeg(wxInputStream& stream, const wxSize& fitWithin, std::uint64_t memoryBound,
                         DecodeBudget& budget, wxImage* image);
