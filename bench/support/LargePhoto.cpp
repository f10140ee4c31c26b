#include "support/LargePhoto.h"

#include <cstdio>
#include <vector>

#include <jpeglib.h>

bool WriteLargePhoto(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = LargePhotoWidth;
    info.image_height = LargePhotoHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(LargePhotoWidth * 3);
    for (int y = 0; y < LargePhotoHeight; ++y) {
        for (int x = 0; x < LargePhotoWidth; ++x) {
            row[3 * x] = static_cast<JSAMPLE>(x / 32);
            row[3 * x + 1] = static_cast<JSAMPLE>(y / 24);
            row[3 * x + 2] = static_cast<JSAMPLE>((x * y) % 251);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}
