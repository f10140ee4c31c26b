/*
 * Writes JPEG test photos with libjpeg. WriteProgressiveJpeg drives a compressor row by row,
 * filling each row through a per-pixel callback. WriteLargePhoto feeds it a generated pattern at
 * the large photo's size.
 */
#include "support/LargePhoto.h"

#include <cstdint>

bool WriteProgressiveJpeg(const std::string& path, int width, int height,
                          void (*pixel)(int x, int y, JSAMPLE* rgb), const std::vector<jpeg_scan_info>& scans)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    // Setting every component's sampling factors to 1 gives 4:4:4. This overrides the 2x2 chroma
    // subsampling that jpeg_set_defaults chose.
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    // jpeg_simple_progression sets libjpeg's own scan script. Scans that are given replace it, and
    // libjpeg keeps only a pointer into the vector, so the vector must live until compression
    // ends.
    jpeg_simple_progression(&info);
    if (!scans.empty()) {
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    // One row buffer is refilled for every line: an 8000-pixel row takes 24000 bytes.
    std::vector<JSAMPLE> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixel(x, y, &row[size_t(x) * 3]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

bool WriteLargePhoto(const std::string& path)
{
    return WriteProgressiveJpeg(path, LargePhotoWidth, LargePhotoHeight, [](int x, int y, JSAMPLE* rgb) {
        // A fine texture and the sensor's noise over the gradients, as much detail as a phone keeps
        const std::uint32_t noise = (std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 2246822519u) >> 28;
        const int texture = ((x / 3 * 7 + y / 3 * 5) ^ (x / 11 * y / 13)) & 15;
        // No channel overflows a byte. At x = 7999, red is 199 + 15 + 15 = 229 at most, green
        // reaches the same 229 at y = 5999, and blue is at most 96 + 63 + 15 + 15 = 189.
        rgb[0] = static_cast<JSAMPLE>(x / 40 + texture + int(noise));
        rgb[1] = static_cast<JSAMPLE>(y / 30 + texture + int(noise ^ 5));
        rgb[2] = static_cast<JSAMPLE>(96 + ((x / 40 + y / 30) & 63) + texture + int(noise ^ 10));
    });
}
