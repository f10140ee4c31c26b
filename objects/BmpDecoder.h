#pragma once

#include <wx/gdicmn.h>

#include "objects/PictureDecoding.h"

class wxImage;
class wxInputStream;

// Decodes the BMP in the stream, from its start, with the toolkit's BMP handler, then reduces it by
// boxes (BoxFactor) when fitWithin is given. Bit fields after the common 40-byte info header, which the
// handler reads only from a longer header, are handed to it as the 56-byte header that holds them.
// The image is set only when the outcome is Decoded.
DecodeOutcome DecodeBmp(wxInputStream& stream, const wxSize& fitWithin, wxImage* image);
