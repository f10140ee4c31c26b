/*
 * Makes test pictures in memory with libpng and libjpeg, plus helpers that write them to files,
 * decode them and find JPEG markers. MakePng hands libpng a callback that appends every chunk to a
 * byte vector. MakeJpeg points libjpeg's compressor at a malloc'd memory buffer and picks a scan
 * script. It then feeds rows of SampleAt or PhotoSampleAt content through WritePixels.
 * Alternatively, WriteFlat replaces libjpeg's block-array calls with one shared row of zero
 * coefficients, so no samples are made at all. Errors from libpng abort, and libjpeg's standard
 * handler ends the process.
 */
#include "support/PictureMaking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <wx/ffile.h>

#include <jpeglib.h>

// u and v run from 0 to 1 across the picture; the max(1, ...) keeps a one-pixel side from dividing
// by zero. bump is 1 at the centre and about exp(-25) at the corners. Channel 0 ramps from 0 at
// the left to 255 at the right. Channel 3 is 255 at the left and at the centre, falling to about
// 55 at the right corners.
int SampleAt(int x, int y, int channel, int width, int height)
{
    const double u = double(x) / std::max(1, width - 1), v = double(y) / std::max(1, height - 1);
    const double dx = u - 0.5, dy = v - 0.5;
    const double bump = std::exp(-(dx * dx + dy * dy) / 0.02);
    switch (channel) {
    case 0:
        return int(255 * u);
    case 1:
        return int(255 * v * (1 - 0.8 * bump));
    case 2:
        return int(255 * (1 - u * v));
    default:
        return int(255 - 200 * u * (1 - bump));
    }
}

namespace
{
// The io pointer is the PictureBytes passed to png_set_write_fn, so each block libpng emits is
// appended to it in order.
void Append(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<PictureBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void NoFlush(png_structp) {}

// The pictures are made from valid settings; a failure is the test's own fault.
[[noreturn]] void Abort(png_structp, png_const_charp message)
{
    std::fprintf(stderr, "libpng: %s\n", message);
    std::abort();
}
} // namespace

PictureBytes MakePng(const PngSpec& spec)
{
    PictureBytes out;
    // With Abort as the error function, a libpng error ends the process instead of jumping back,
    // so no setjmp is needed here.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Abort, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // levels is the count of sample values at this depth and top is the largest: depth 4 gives 16
    // and 15.
    const int levels = 1 << spec.bitDepth, top = levels - 1;
    const bool palette = spec.colourType == PNG_COLOR_TYPE_PALETTE;
    if (palette) {
        std::vector<png_color> colours(static_cast<size_t>(levels));
        std::vector<png_byte> alphas(static_cast<size_t>(levels));
        for (int k = 0; k < levels; ++k) {
            // Entry k has red rising, green falling and blue wrapping at 256, with alpha rising
            // from fully transparent at entry 0. At depth 2 (top 3), entry 1 is (85, 170, 37) with
            // alpha 85.
            colours[size_t(k)] = {png_byte(k * 255 / top), png_byte(255 - k * 255 / top), png_byte(k * 37)};
            alphas[size_t(k)] = png_byte(k * 255 / top);
        }
        png_set_PLTE(png, info, colours.data(), levels);
        if (spec.transparency)
            png_set_tRNS(png, info, alphas.data(), levels, nullptr);
    } else if (spec.transparency) {
        // Outside palettes, tRNS names one value as transparent: the middle one, 127 at depth 8 or
        // 7 at depth 4. It is set in both the grey and the colour fields.
        png_color_16 transparent = {};
        transparent.gray = png_uint_16(top / 2);
        transparent.red = transparent.green = transparent.blue = png_uint_16(top / 2);
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    }
    png_write_info(png, info);
    // Set after png_write_info. The rows below hold one sample per byte, and libpng packs them
    // into bitDepth bits each.
    if (spec.bitDepth < 8)
        png_set_packing(png);
    if (spec.bitDepth == 16)
        png_set_swap(png); // the rows below hold 16-bit samples in the machine's order
    // Depends on the colour type: 1 for grey or palette, 2 for grey and alpha, 3 for RGB, 4 for
    // RGBA.
    const int channels = png_get_channels(png, info);
    const size_t sampleBytes = spec.bitDepth == 16 ? 2 : 1;
    std::vector<png_byte> row(size_t(spec.width) * size_t(channels) * sampleBytes);
    // For Adam7 this returns 7 and libpng takes every full row on each pass, keeping the pixels of
    // that pass; otherwise it returns 1.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < spec.height; ++y) {
            for (int x = 0; x < spec.width; ++x)
                for (int c = 0; c < channels; ++c) {
                    // Grey takes the first channel, grey and alpha the first and the last.
                    const int channel = channels <= 2 && c == 1 ? 3 : c;
                    // Palette pictures draw their index from one of the four channels, chosen by
                    // (x + y) % 4, which gives a diagonal pattern.
                    const int sample =
                        SampleAt(x, y, palette ? (x + y) % 4 : channel, spec.width, spec.height);
                    // 16-bit samples vary in their low byte too, which the decoders drop
                    const int value =
                        spec.bitDepth == 16 ? sample * 256 + (x * 13 + y * 7) % 256 : sample * top / 255;
                    // The byte offset of sample c of pixel x. For example, at depth 16 with RGB,
                    // pixel 2 channel 1 is at (2*3 + 1) * 2 = 14. The value, for comparison, is
                    // scaled to the depth: sample 200 at depth 8 stays 200. At depth 1 only 255
                    // becomes 1. At depth 16 with x = y = 1, it becomes 200*256 + 20 = 51220.
                    const size_t at = (size_t(x) * size_t(channels) + size_t(c)) * sampleBytes;
                    if (sampleBytes == 2) {
                        const png_uint_16 wide = png_uint_16(value);
                        std::copy_n(reinterpret_cast<const png_byte*>(&wide), 2, &row[at]);
                    } else
                        row[at] = png_byte(value);
                }
            png_write_row(png, row.data());
        }
    // Writes the closing chunk and frees both libpng structures; out then holds the whole file.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace
{
// Mixes the bits of value with shifts, xors and multiplies, so that neighbouring inputs give
// unrelated outputs for the texture and noise below.
std::uint32_t Hash(std::uint32_t value)
{
    value ^= value >> 16;
    value *= 0x7FEB352D;
    value ^= value >> 15;
    value *= 0x846CA68B;
    return value ^ value >> 16;
}

// A camera photo's sample of channel 0 to 2 at (x, y) of a width x height picture.
JSAMPLE PhotoSampleAt(int x, int y, int channel, int width, int height)
{
    // u and v are the position in 0 to 255. Red rises with u*v, green with v*(256-u), and blue
    // falls with u. At the centre (128, 128) this gives 145, 97 and 125 before the additions
    // below.
    const int u = x * 256 / width, v = y * 256 / height;
    const int shapes[3] = {120 + u * v / 650, 60 + v * (256 - u) / 440, 200 - u * 150 / 256};
    // Adds 40 on 97 x 61 pixel tiles whose column plus row is a multiple of 5, making brighter
    // blocks in diagonal bands.
    const int edge = (x / 97 + y / 61) % 5 == 0 ? 40 : 0;
    // texture is constant over 3 x 3 pixel cells, from -12 to 11. noise differs per pixel and
    // channel, from -5 to 5. The sum is clamped to a byte.
    const int texture = int(Hash(std::uint32_t(x / 3 * 7919 + y / 3 * 104729)) % 24) - 12;
    const int noise = int(Hash(std::uint32_t(x * 3 + channel) + std::uint32_t(y) * 1000003u) % 11) - 5;
    return JSAMPLE(std::clamp(shapes[channel] + edge + texture + noise, 0, 255));
}

// Writes the compressor's picture row by row, of the test content or a camera photo's.
void WritePixels(jpeg_compress_struct& info, const JpegSpec& spec)
{
    // TRUE writes a complete file with all its tables. The loop is driven by next_scanline, which
    // each jpeg_write_scanlines call advances by one row.
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(spec.width) * size_t(spec.components));
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        // For photo content the fourth component of CMYK repeats channel 0; test content uses
        // SampleAt's channel 3 for it.
        for (int x = 0; x < spec.width; ++x)
            for (int c = 0; c < spec.components; ++c)
                row[size_t(x) * size_t(spec.components) + size_t(c)] =
                    spec.photo ? PhotoSampleAt(x, y, c % 3, spec.width, spec.height)
                               : JSAMPLE(SampleAt(x, y, c, spec.width, spec.height));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
}

// Every block of a flat picture is zero: the compressor reads each row of blocks it asks for from one row
// of zero blocks, so that a frame of hundreds of megapixels costs no memory and no time to fill.
struct ZeroBlocks {
    // Both start at 1, so even requests of zero size yield a non-empty row and row list.
    JDIMENSION widest = 1, most = 1; // the widest row and the most rows asked for at once
    std::vector<JCOEF> coefficients; // DCTSIZE2 a block
    std::vector<JBLOCKROW> rows;
};

ZeroBlocks& ZeroBlocksOf(j_common_ptr info)
{
    return *static_cast<ZeroBlocks*>(info->client_data);
}

// Replaces libjpeg's block-array request and only records the largest sizes asked for. Every
// component shares the one ZeroBlocks, so the returned pointer is only a handle that libjpeg
// passes back to the access call.
jvirt_barray_ptr RequestZeroBlocks(j_common_ptr info, int, boolean, JDIMENSION blocksPerRow, JDIMENSION,
                                   JDIMENSION maxAccess)
{
    ZeroBlocks& zero = ZeroBlocksOf(info);
    zero.widest = std::max(zero.widest, blocksPerRow);
    zero.most = std::max(zero.most, maxAccess);
    return reinterpret_cast<jvirt_barray_ptr>(&zero); // any pointer that is not null
}

// Allocates a single row of zero coefficients wide enough for the widest component. It then makes
// `most` row pointers that all point at that same row. Memory therefore depends on the width
// alone: a row of 12,500 blocks takes 12,500 * 64 coefficients, whatever the height.
void RealizeZeroBlocks(j_common_ptr info)
{
    ZeroBlocks& zero = ZeroBlocksOf(info);
    zero.coefficients.assign(size_t(zero.widest) * DCTSIZE2, 0);
    zero.rows.assign(zero.most, reinterpret_cast<JBLOCKROW>(zero.coefficients.data()));
}

// Ignores the array and the row asked for and always hands back the same shared zero rows.
JBLOCKARRAY AccessZeroBlocks(j_common_ptr info, jvirt_barray_ptr, JDIMENSION, JDIMENSION, boolean)
{
    return ZeroBlocksOf(info).rows.data();
}

// Writes the compressor's picture with every coefficient zero, a flat mid-grey, without computing a
// transform of its samples.
void WriteFlat(jpeg_compress_struct& info)
{
    // Lives on this frame and is reached by the callbacks through client_data. It outlives
    // jpeg_finish_compress, which is the last call that reads it.
    ZeroBlocks zero;
    info.client_data = &zero;
    // Only the block-array calls are replaced; every other allocation still goes through libjpeg's
    // own manager.
    info.mem->request_virt_barray = RequestZeroBlocks;
    info.mem->realize_virt_arrays = RealizeZeroBlocks;
    info.mem->access_virt_barray = AccessZeroBlocks;
    // libjpeg reads the list of arrays until the compression ends: it lives in libjpeg's own pool.
    const auto common = reinterpret_cast<j_common_ptr>(&info);
    auto* arrays = static_cast<jvirt_barray_ptr*>((*info.mem->alloc_small)(
        common, JPOOL_IMAGE, sizeof(jvirt_barray_ptr) * size_t(info.num_components)));
    // The largest sampling factors; for 4:2:0 YCbCr, maxH and maxV are both 2.
    int maxH = 1, maxV = 1;
    for (int c = 0; c < info.num_components; ++c) {
        maxH = std::max(maxH, info.comp_info[c].h_samp_factor);
        maxV = std::max(maxV, info.comp_info[c].v_samp_factor);
    }
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        // This is the component's width in blocks, ceil(width * h / (8 * maxH)), plus h more
        // blocks. For a 100-pixel width at 4:2:0, luma gives ceil(200/16) + 2 = 15 and chroma
        // ceil(100/16) + 1 = 8.
        const JDIMENSION blocksPerRow =
            (info.image_width * JDIMENSION(component.h_samp_factor) + JDIMENSION(8 * maxH) - 1) /
                JDIMENSION(8 * maxH) +
            JDIMENSION(component.h_samp_factor);
        // Asks for v_samp_factor rows at a time, one MCU row of this component's blocks.
        arrays[c] = RequestZeroBlocks(common, JPOOL_IMAGE, TRUE, blocksPerRow, 0,
                                      JDIMENSION(component.v_samp_factor));
    }
    RealizeZeroBlocks(common);
    // Writes the file from the coefficient arrays instead of samples, using the quality, coding
    // and scan settings made in MakeJpeg.
    jpeg_write_coefficients(&info, arrays);
    jpeg_finish_compress(&info);
}
} // namespace

PictureBytes MakeJpeg(const JpegSpec& spec)
{
    // libjpeg's standard error handler ends the process on a failure, so nothing below checks for
    // errors.
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer itself and sets buffer and size when compression finishes;
    // hence the std::free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(spec.width);
    info.image_height = JDIMENSION(spec.height);
    info.input_components = spec.components;
    info.in_color_space = spec.components == 1 ? JCS_GRAYSCALE : spec.components == 4 ? JCS_CMYK : JCS_RGB;
    // Must come after in_color_space, which it reads to choose the JPEG colour space. It must also
    // come before the settings below, which it would reset.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, spec.quality, TRUE);
    // Only the first component is changed, and the others keep factor 1. So 2 gives 4:2:0 for
    // YCbCr, and 1 gives 4:4:4.
    info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = spec.lumaSampling;
    info.arith_code = spec.arithmetic ? TRUE : FALSE;
    if (spec.components == 4)
        info.write_Adobe_marker = TRUE;
    // Value-initialised, the first entry has Ss = Se = 0: a DC scan of every component. It is
    // declared here so that info.scan_info stays valid through the compression. For example,
    // lastCoefficient 5 with 3 components gives four scans: the DC scan, then AC 1 to 5 of each
    // component.
    std::vector<jpeg_scan_info> scans(1);
    if (spec.progressive && !spec.scans.empty()) {
        info.scan_info = spec.scans.data();
        info.num_scans = int(spec.scans.size());
    } else if (spec.progressive && spec.lastCoefficient < 63) {
        scans[0].comps_in_scan = spec.components;
        for (int c = 0; c < spec.components; ++c) {
            scans[0].component_index[c] = c;
            jpeg_scan_info band{};
            band.comps_in_scan = 1;
            band.component_index[0] = c;
            band.Ss = 1;
            band.Se = spec.lastCoefficient;
            scans.push_back(band);
        }
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    } else if (spec.progressive)
        jpeg_simple_progression(&info);
    if (spec.flat)
        WriteFlat(info);
    else
        WritePixels(info, spec);
    jpeg_destroy_compress(&info);
    // Copies libjpeg's malloc'd output into the vector before freeing it.
    PictureBytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Every other setting keeps JpegSpec's defaults: 3 components with luma sampled at 2, which is
// 4:2:0.
PictureBytes PhotoJpeg(int width, int height, int quality, bool progressive, bool arithmetic)
{
    JpegSpec spec;
    spec.width = width;
    spec.height = height;
    spec.quality = quality;
    spec.progressive = progressive;
    spec.arithmetic = arithmetic;
    spec.photo = true;
    return MakeJpeg(spec);
}

// libjpeg scales the output by eighths/8, rounding the size up: 64 x 48 at 3 eighths gives 24 x
// 18. Rows are read one at a time straight into the contiguous RGB buffer.
std::vector<unsigned char> DecodeJpegScaled(const PictureBytes& jpeg, int eighths, int* width, int* height)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.scale_num = static_cast<unsigned>(eighths);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    *width = int(info.output_width);
    *height = int(info.output_height);
    std::vector<unsigned char> rgb(size_t(*width) * size_t(*height) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + size_t(info.output_scanline) * size_t(*width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return rgb;
}

// Aborts when the file cannot be written, so the returned path always names a written file.
wxString WritePictureFile(const wxString& folder, const wxString& name, const PictureBytes& bytes)
{
    const wxString path = folder + wxT("/") + name;
    wxFFile file(path, wxT("wb"));
    if (!file.IsOpened() || file.Write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
    return path;
}

// Tests every adjacent byte pair. With last false it stops at the first match; with last true it
// keeps overwriting found. For bytes FF 01 FF 01 and marker 01, first gives 0, last gives 2, and
// no match gives the size.
size_t JpegMarkerAt(const PictureBytes& jpeg, unsigned char marker, bool last)
{
    size_t found = jpeg.size();
    for (size_t k = 0; k + 1 < jpeg.size(); ++k)
        if (jpeg[k] == 0xFF && jpeg[k + 1] == marker) {
            found = k;
            if (!last)
                break;
        }
    return found;
}
