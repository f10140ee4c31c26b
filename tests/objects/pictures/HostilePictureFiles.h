#pragma once

// Hostile and awkward picture files, made by the tests: of sizes, shapes and codings that cost a decoder
// work or memory out of all proportion, or that are easily misnamed.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include <wx/image.h>
#include <zlib.h>

using Bytes = std::vector<unsigned char>;

void Append32(Bytes& bytes, std::uint32_t value, bool bigEndian);

std::uint32_t Crc32(const unsigned char* p, size_t n);

// A PNG chunk with its length and checksum.
Bytes PngChunk(const char* name, const Bytes& data);

Bytes Saved(const wxImage& image, wxBitmapType type);

Bytes Text(const std::string& text);

Bytes Joined(std::initializer_list<Bytes> parts);

// A PNG of the size given, whose image data is one empty IDAT: refused from its header or failing to
// decode.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height, const Bytes& between = Bytes());

// The PNG without its closing IEND chunk.
Bytes WithoutEnd(Bytes png);

// A 1 x 1 PNG carrying compressed comments, each of which libpng expands to nearly its chunk limit of
// 8,000,000 bytes and keeps until the decode ends.
Bytes PngWithCompressedComments(int comments);

// A 40-byte BMP info header after the file header: 24 bits a pixel unless said otherwise.
Bytes Bmp(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel = 24);

// A JPEG of 16 x 8 pixels written by the toolkit, with bytes put in after its first `at` bytes.
Bytes JpegWith(size_t at, const Bytes& inserted);

// A grey JPEG of side x side pixels; progressive and all mid-grey, or sequential of the test content.
Bytes GreyJpeg(int side, bool progressive);

// A progressive grey JPEG of 4096 x 4096 pixels whose last scan, which sends nothing but "the rest of
// these blocks is zero", comes 20,000 times: each costs a pass over the picture's 262,144 blocks.
Bytes JpegScanBomb();

// A 166-byte-class progressive JPEG: a 16 x 16 one whose frame is made to say 65500 x 3816 pixels (or
// as high as given) and whose first scan breaks off at the end of the image after a few bytes. libjpeg
// would fill the rest of 250 megapixels with grey: without a word where the data is arithmetic-coded.
Bytes TinyJpegOfHugeFrame(bool arithmetic = false, std::uint16_t height = 3816);

// A flat grey progressive JPEG of 15811 x 15811 pixels at libjpeg's default quality, in libjpeg's own
// scans, sampled 4:4:4 (2.9 MB, whose ten scans each pass over up to 11.7 million blocks) or 4:2:0 (1.5
// MB, 5.9 million blocks).
Bytes FlatHugeProgressiveJpeg(int lumaSampling);

// Where each scan of a JPEG written by libjpeg begins: at the first tables written after the scan before
// it, or at its SOS.
std::vector<size_t> JpegScanStarts(const Bytes& jpeg);

// A progressive grey JPEG of 4096 x 4096 pixels, all mid-grey, whose first scan is followed by 99 scans
// of one coefficient each: the scan of the first AC coefficients, or the last refinement of all of them,
// cut to one coefficient. Each sends only "the rest of these blocks is zero", and costs a pass over the
// picture's 262,144 blocks.
Bytes JpegOfOneCoefficientScans(bool refinements);

// Arithmetic-coded JPEGs cut short: a 256 x 256 one cut halfway through its scan, and a 16 x 16 one made
// to say 4000 x 4000 pixels whose file ends after the header of its first scan.
Bytes ArithmeticJpegCutShort(bool headerOnly);

// An arithmetic-coded JPEG of 16 x 16 pixels made to say 65500 x 3816 pixels, whose scans all come
// without their data, up to the end of the image: its one scan, or every scan of a progressive one. The
// arithmetic decoder reads zeros at each marker without a word, legally, and would decode a flat grey
// picture of 250 megapixels from a few hundred bytes.
Bytes ArithmeticJpegWithoutData(bool progressive);

// A flat grey arithmetic-coded JPEG of side x side pixels as libjpeg's encoder writes it: a few bytes of
// scan data, ending early at the end of the image, which is legal.
Bytes FlatArithmeticJpeg(int side, bool progressive);

// A whole progressive JPEG whose second scan says it sends coefficients 1 to 63 where its data sends 1
// to 5: its data runs into the next scan's tables.
Bytes JpegOfWidenedBand();

// A 16 x 16 grey JPEG whose frame gives its height as 0, and a DNL marker after its scan gives 16.
Bytes JpegWithLinesAfterScan();

// The input deflated by the stream, ending in a full flush: the block it makes stands alone, so that it
// can be repeated.
Bytes DeflatedBlock(z_stream& zlib, Bytes input);

// A 100 x 100 PNG whose compressed image data goes on after its last row with 10,000 blocks of a
// megabyte of zeros each: 10 MB that would inflate to 10 GB.
Bytes PngWithDataAfterLastRow();

// An RLE8 BMP of 32767 x 7629 pixels in about a kilobyte: three rows in runs, then the end of the
// picture.
Bytes RleBmpOfHugeSize();

// RleBmpOfHugeSize whose runs then reach the picture's last row: deltas over the empty rows, each 255
// rows up, and a run in the last row.
Bytes RleBmpToLastRow();

// A PNG of the test content whose file ends 20 bytes into its image data.
Bytes PngCutInImageData();

// A whole PNG whose compressed image data ends before the picture's last row.
Bytes PngWithImageDataShort();

// A 62-byte BMP of 32767 x 7629 pixels at one bit a pixel: its header and palette, no pixels.
Bytes TinyBmpOfHugeSize();

// A zlib stream of that many megabytes of zeros, the rows of zero samples under the filter None, made of
// one block of a megabyte repeated. It has no end: a decoder stops at its last row, or fails at the end
// of the file.
Bytes ZerosInMegabytes(int megabytes);

// The image data of a PNG of width x height pixels at bitsPerPixel whose rows are all zeros under the
// Paeth filter, pass by pass when interlaced (Adam7): for each pass, a block of about a megabyte of its
// rows repeated, then one of the rows left. Like ZerosInMegabytes, it has no end.
Bytes PaethZeroRows(std::uint32_t width, std::uint32_t height, int bitsPerPixel, bool interlaced);

// A whole PNG of the size, bit depth and colour type given, whose image data is that given: a megabyte
// of zeros, in about a kilobyte, unless said otherwise; interlaced (Adam7) when said.
Bytes PngOfShape(std::uint32_t width, std::uint32_t height, unsigned char depth, unsigned char colourType,
                 const Bytes& data = ZerosInMegabytes(1), bool interlaced = false);

// A 1 x 1 PNG of 7.9 MB: 400,000 small text chunks and a private chunk of 200 KB before its image data.
Bytes PngWithChunkFlood();

// A grey 16 x 16 JPEG whose frame states the count of components given (each sampled 1 x 1), or the
// width given.
Bytes JpegWithFrame(int components, std::uint16_t width = 16);

// A grey JPEG of the hierarchical kind as its first marker after SOI says: the DHP segment of a 16 x 16
// picture of one component.
Bytes JpegWithHierarchyMarker();

// A 16 x 16 BMP of the compression and bits a pixel given, with pixel data enough for 32 bits a pixel.
Bytes BmpOfKind(std::uint32_t compression, std::uint16_t bitsPerPixel);

// An RLE8 BMP of 16 x 32767 pixels whose runs are end-of-line codes alone, count of them, then the end
// of the picture: a file of two bytes a row that moves its decoder on by a row at each.
Bytes BmpOfEndsOfLines(int count);

// A 1-bit BMP of width x height pixels stored top down, its header and palette alone.
Bytes TopDownBmp(std::int32_t width, std::int32_t height);

// A 1 x 1 RGB PNG with count empty chunks of the name before its image data: IDAT chunks libpng reads,
// or private ancillary ones its decoder skips.
Bytes PngWithEmptyChunks(const char* name, int count);

// A grey PNG of side x side pixels of noise whose compressed image data comes a byte a chunk: each IDAT
// chunk a call of libpng's inflater for one byte.
Bytes PngOfOneByteChunks(int side);

// A progressive grey JPEG of 4096 x 4096 pixels, all mid-grey, whose second scan (of AC coefficients) is
// followed by megabytes of stuffed 0xFF 0x00 bytes, which its decoder passes over to find the next
// marker, decoding it or leaving it out.
Bytes JpegWithStuffedScan(int megabytes);

// A progressive grey JPEG of side x side pixels, all mid-grey: its DC coefficients, its AC coefficients
// 1 to 63 to the last bits but `refinements`, then as many scans refining all of them by a bit: each a
// pass over every coefficient of the band in every block, whatever its data says.
Bytes JpegOfRefinementScans(int side, int refinements);

// A baseline grey JPEG of width x height pixels, all mid-grey.
Bytes FlatBaselineJpeg(int width, int height);
