#pragma once

#include <wx/gdicmn.h>

#include "objects/pictures/PictureDecoding.h"

class wxImage;
class wxInputStream;

// Decodes the BMP in the stream, from its start, giving the pixels the toolkit's BMP handler gives for a
// sound file, reduced by boxes (BoxFactorsFor) as its rows come when fitWithin is given: the memory it
// holds is the reduced picture's, whatever size the header states. Its work (the file read through a
// buffer, the bytes of its rows and the codes of its runs, the pixels made and reduced) and its memory
// count against the budget as it goes: once it is spent, the processor time its bound included, the
// decode stops, OverBudget. Every read and write is checked against
// the picture: the toolkit's handler reads outside its palette for an index beyond it and writes outside
// its image for runs that leave the picture. Info headers of 12 bytes (16-bit sizes, 3-byte palette
// entries) and of 16 to 124 bytes; 1, 4 and 8 bits a pixel with a palette (RLE4 and RLE8 too, stored
// bottom up), 16 and 32 with bit fields (after any header, the common 40-byte one too; 5-6-5 at 16 bits
// when the pixels start right after that header, leaving no room for them) or without (5-5-5; blue,
// green, red and alpha, whose alpha the toolkit keeps unless it is all zero), and 24. Pixels the runs
// skip are black; a palette index beyond the palette is black. The image is set only when the outcome
// is Decoded.
DecodeOutcome DecodeBmp(wxInputStream& stream, const wxSize& fitWithin, DecodeBudget& budget, wxImage* image);
