#pragma once

#include <wx/gdicmn.h>

#include "objects/pictures/PictureDecoding.h"

class wxImage;
class wxInputStream;

// Decodes the PNG in the stream, from its start, with libpng's progressive reader: into RGB, with an
// alpha channel when the file has transparency (an alpha channel or a transparent colour), 16-bit samples
// reduced to 8 as the toolkit reduces them; reduced by boxes (BoxFactorsFor) as the rows come when
// fitWithin is given, an interlaced picture pass by pass. Its work (the file read through a buffer, each
// chunk, the bytes handed to libpng and inflated, the pixels made and reduced) and its memory (libpng's
// too) count against the budget as the decode goes: once it is spent, the processor time its bound
// included, the decode stops, OverBudget. Only what the picture needs reaches libpng: the
// critical chunks and the transparency; texts, profiles and every other ancillary chunk are skipped unread,
// and the image data is read only up to the last row. A stream that ends before the last row is CutShort;
// image data that ends early in a whole file, as every other error libpng finds, is Damaged. The image is set
// only when the outcome is Decoded; every error path frees what the decoder took.
DecodeOutcome DecodePng(wxInputStream& stream, const wxSize& fitWithin, DecodeBudget& budget, wxImage* image);
