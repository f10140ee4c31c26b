/*
 * Encodes a raster as an in-memory PNG through libpng. AppendBytes appends the encoded bytes to
 * the caller's vector. KeepErrorAndJump stores libpng's error text in the same PngWrite and jumps
 * back into EncodePng, which frees libpng's structures and reports the error.
 */
#include "platform/PngEncoder.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <png.h>

#include "platform/LabelRaster.h"

namespace
{

// Given to libpng as both the output pointer and the error pointer; message keeps up to 199
// characters of the error.
struct PngWrite {
    std::vector<unsigned char>* out;
    char message[200] = "";
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
    write->out->insert(write->out->end(), data, data + length);
}

void NothingToFlush(png_structp) {}

// libpng reports an error through this and expects it never to return: the jump goes back to EncodePng.
[[noreturn]] void KeepErrorAndJump(png_structp png, png_const_charp message)
{
    auto* write = static_cast<PngWrite*>(png_get_error_ptr(png));
    snprintf(write->message, sizeof write->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

} // namespace

bool EncodePng(const LabelRaster& raster, int compressionLevel, std::vector<unsigned char>* png,
               wxString* error)
{
    png->clear();
    PngWrite write{png};
    png_structp writer =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &write, KeepErrorAndJump, IgnoreWarning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        *error = wxT("Not enough memory to encode the image.");
        return false;
    }
    // Nonzero only after png_longjmp from KeepErrorAndJump; the partial output is cleared so that
    // a failure returns an empty vector.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        png->clear();
        *error = wxString::Format(wxT("The image could not be encoded as PNG: %s."),
                                  wxString::FromUTF8(write.message));
        return false;
    }
    png_set_write_fn(writer, &write, AppendBytes, NothingToFlush);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(raster.Width()),
                 static_cast<png_uint_32>(raster.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(writer, compressionLevel);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(writer, info);
    // Pixels are 0x00RRGGBB words: libpng drops the unused byte and puts the colours in order.
    const std::uint32_t probe = 1;
    // The first byte of the value 1 is 1 only on a little-endian machine, where a 0x00RRGGBB pixel
    // lies in memory as B, G, R, 0: png_set_bgr reorders it and the filler comes after. Big-endian
    // memory holds 0, R, G, B, so the filler comes before.
    const bool littleEndian = *reinterpret_cast<const unsigned char*>(&probe) == 1;
    if (littleEndian)
        png_set_bgr(writer);
    png_set_filler(writer, 0, littleEndian ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    for (int row = 0; row < raster.Height(); ++row)
        png_write_row(writer, reinterpret_cast<png_const_bytep>(raster.Row(row)));
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return true;
}
