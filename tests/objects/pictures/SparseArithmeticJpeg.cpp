/*
 * Builds an arithmetic-coded greyscale JPEG in memory straight from coefficients rather than
 * pixels. A unit quantization table keeps each coefficient as written, a virtual block array holds
 * the blocks, and an optional scan script makes the file progressive. The compressed bytes are
 * copied out and the library's buffer is freed.
 */
#include "SparseArithmeticJpeg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first
#include <jpeglib.h>

std::vector<unsigned char> LastCoefficientArithmeticJpeg(int side, int refinements)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = info.image_height = JDIMENSION(side);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    const std::vector<unsigned> ones(DCTSIZE2, 1);
    // All ones at 100 percent scaling, so each stored coefficient reaches the file unchanged.
    jpeg_add_quant_table(&info, 0, ones.data(), 100, TRUE);
    info.arith_code = TRUE;
    std::vector<jpeg_scan_info> scans;
    if (refinements > 0) {
        scans.push_back({1, {0}, 0, 0, 0, 0});
        // The first AC scan sends each coefficient shifted right by refinements: with 2, the value
        // 4 goes out as 1, and scans (2,1) and (1,0) then add its zero lower bits.
        scans.push_back({1, {0}, 1, DCTSIZE2 - 1, 0, refinements});
        for (int bit = refinements; bit > 0; --bit)
            scans.push_back({1, {0}, 1, DCTSIZE2 - 1, bit, bit - 1});
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    }
    const JDIMENSION blocks = JDIMENSION(side / DCTSIZE);
    jvirt_barray_ptr array = info.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                           TRUE, blocks, blocks, 1);
    // Arrays must be realized before access_virt_barray can hand out rows.
    info.mem->realize_virt_arrays(reinterpret_cast<j_common_ptr>(&info));
    for (JDIMENSION row = 0; row < blocks; ++row) {
        JBLOCKARRAY rows =
            info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), array, row, 1, TRUE);
        for (JDIMENSION block = 0; block < blocks; ++block) {
            std::memset(rows[0][block], 0, sizeof(JBLOCK));
            rows[0][block][DCTSIZE2 - 1] = JCOEF(1 << refinements); // the last in zigzag order too
        }
    }
    jpeg_write_coefficients(&info, &array);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}
