#include "objects/pictures/JpegDecoder.h"

#include "objects/pictures/DecodeBudget.h"
#include "objects/pictures/JpegCoefficients.h"
#include "objects/pictures/JpegScanFilter.h"
#include "objects/pictures/PictureReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <wx/image.h>
#include <wx/stream.h>

// jpeglib.h needs size_t and FILE declared first
#include <jerror.h>
#include <jpeglib.h>

namespace
{
// libjpeg reports errors through a callback that must not return: it jumps back to the decode, past
// libjpeg's own frames and the callbacks below, none of which holds an object with a destructor. What
// lives across the jump (the reducer) is owned by DecodeJpeg's frame, above the jump's target.
struct JpegDecode {
    JpegDecode(wxInputStream& stream, DecodeBudget& budget)
        : stream(stream), budget(budget), coefficients(budget), reader(stream, budget)
    {
    }

    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    wxInputStream& stream;
    bool created = false;
    // Whether the end of the file is taken for a file cut short as soon as it is reached (FillSource)
    bool endIsCut = true;
    bool ranOut = false; // the file's data has ended
    bool framed = false; // the frame has been read: another frame's marker after it is damage
    // The work of the scans so far, in coefficients visited, and its bound: JpegScanPasses passes over
    // every coefficient of the picture
    int scan = 0;
    std::uint64_t scanWork = 0, scanWorkBound = 0;
    // The blocks of the current scan whose coding is charged once its data is known (SettleScan), and
    // the bytes handed on since it began
    std::uint64_t codedBlocks = 0, scanBytes = 0;
    // The components whose DC coefficients a first scan has sent, by their index
    bool sentDc[MAX_COMPONENTS] = {};
    // The file's length (0: not known), its blocks and its pixels, as IsTooLittleArithmeticData weighs them
    std::uint64_t fileBytes = 0, blocks = 0, pixels = 0;
    DecodeOutcome failure = DecodeOutcome::Damaged;
    DecodeBudget& budget;
    // The whole-picture coefficients of a scaled decode, in place of libjpeg's own arrays
    JpegCoefficients coefficients;
    int requested = 0;                       // the components whose arrays were requested
    void (*realize)(j_common_ptr) = nullptr; // libjpeg's own, for its other arrays
    // The file's bytes as read, filtered into the buffer libjpeg reads
    PictureReader reader;
    JpegScanFilter filter;
    static constexpr size_t FilteredBytes = 65536;
    JOCTET buffer[FilteredBytes + JpegScanFilter::MaxExtraBytes];
};

JpegDecode& DecodeOf(j_common_ptr info)
{
    return *static_cast<JpegDecode*>(info->client_data);
}

[[noreturn]] void Fail(j_common_ptr info, DecodeOutcome failure)
{
    JpegDecode& decode = DecodeOf(info);
    decode.failure = failure;
    std::longjmp(decode.jump, 1);
}

[[noreturn]] void ExitOnError(j_common_ptr info)
{
    switch (info->err->msg_code) {
    case JERR_BAD_PRECISION:
    case JERR_SOF_UNSUPPORTED: // of a frame marker between scans: a byte of their data changed
        Fail(info, DecodeOf(info).framed ? DecodeOutcome::Damaged : DecodeOutcome::Unsupported);
    case JERR_ARITH_NOTIMPL:
    case JERR_NOT_COMPILED:
        Fail(info, DecodeOutcome::Unsupported);
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE: // more than the memory bound
        Fail(info, DecodeOutcome::OutOfMemory);
    default:
        Fail(info, DecodeOutcome::Damaged);
    }
}

// Warnings let libjpeg go on, except the one of a scan whose data ends early: libjpeg would fill the
// rest of the picture with grey. The data ends at the end of the file when it is cut short, at a marker
// inside it when it is damaged.
void OnMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_HIT_MARKER)
        Fail(info, DecodeOf(info).ranOut ? DecodeOutcome::CutShort : DecodeOutcome::Damaged);
}

void Quiet(j_common_ptr) {}

// The work of the decode in the budget's units, each at most about a nanosecond and a quarter of
// processor time, as measured here with Debian's libjpeg. A block of a sequential scan costs BlockWork,
// of a scan of DC coefficients DcBlockWork. A progressive scan of AC coefficients passes over a run of
// blocks that have nothing to send (an end-of-band run, a few bits for thousands of blocks) for
// RunBlockWork each, and costs BlockWork for each other block, of which a byte of the scan's data codes
// at most 8: after the scan, the smaller of its blocks and 8 a byte of its data are charged CodedBlockWork
// more. Where it refines AC coefficients, libjpeg visits every coefficient of its band in each block, a
// unit each. A byte of the file costs its reading (ReadUnits), then as libjpeg decodes it (ByteWork) by
// the coding of its scan; an 0xFF in a scan that is left out costs LeftOutMarkWork. The output costs
// OutputBlockWork a block, and a quarter a coefficient the inverse DCT reads, besides its rows.
constexpr std::uint64_t BlockWork = 24, DcBlockWork = 12, RunBlockWork = 4, LeftOutMarkWork = 8,
                        OutputBlockWork = 12;
// A byte of scan data as libjpeg decodes it, priced by its coding so that a decode of any coding costs
// about as much a unit as one of a sequential Huffman-coded camera photo, and one that spends the whole
// budget is answered within the 2.5 s it stands for. Measured here against photos of 20 to 108
// megapixels at qualities 75 to 99, with the rest of their decodes' work: a byte of a sequential scan
// takes about 8 ns (DecodedByteWork); of a progressive file's first scans, which libjpeg decodes a bit at
// a time, about twice that (ProgressiveByteWork), and of a scan refining coefficients 50 to 65 ns
// (RefiningByteWork), its every bit a correction applied after a search of the band; arithmetic-coded,
// each bit a few decisions of the arithmetic decoder, 130 to 150 ns in a sequential scan
// (ArithmeticByteWork) and 160 to 200 in a progressive one (ProgressiveArithmeticByteWork).
constexpr std::uint64_t DecodedByteWork = 16, ProgressiveByteWork = 32, RefiningByteWork = 88,
                        ArithmeticByteWork = 224, ProgressiveArithmeticByteWork = 288;
// The arithmetic decoder also decides each coefficient of a scan's band in each block, whatever its
// data: a zero in a run, the end of the block's band, a refinement; each decision takes 3 to 4 ns here.
// Where every block is alike, a decision costs a small fraction of a bit, so that a file of a bit or
// two a block (a run of zeros to its last coefficient in each) pays in its bytes a quarter of its 60
// decisions a block. Each arithmetic-coded scan is charged ArithmeticCoefficientWork for each
// coefficient of its band in each block as it starts.
constexpr std::uint64_t ArithmeticCoefficientWork = 5;
constexpr std::uint64_t CodedBlockWork = BlockWork - RunBlockWork;

// The work of a byte of the scan whose data comes next, by its coding; a refining one's when it refines
// coefficients. Before the frame is read, a byte of the file's segments is priced as a sequential scan's.
std::uint64_t ByteWork(const jpeg_decompress_struct& info, bool refining)
{
    if (info.arith_code)
        return info.progressive_mode ? ProgressiveArithmeticByteWork : ArithmeticByteWork;
    if (!info.progressive_mode)
        return DecodedByteWork;
    return refining ? RefiningByteWork : ProgressiveByteWork;
}

// The work of a scan of the blocks given charged as it starts: all of it but for a progressive scan of
// AC coefficients, whose blocks coded one by one are charged once its data is known (SettleScan); an
// arithmetic-coded scan's decisions besides, for each coefficient of its band.
std::uint64_t ScanStartWork(std::uint64_t blocks, const jpeg_decompress_struct& info)
{
    const int band = info.progressive_mode ? std::min(info.Se, DCTSIZE2 - 1) - info.Ss + 1 : DCTSIZE2;
    const std::uint64_t decisions =
        info.arith_code && band > 0 ? std::uint64_t(band) * ArithmeticCoefficientWork : 0;
    if (!info.progressive_mode)
        return blocks * (BlockWork + decisions);
    if (info.Se == 0)
        return blocks * (DcBlockWork + decisions);
    const int refined = info.Ah != 0 && band > 0 ? band : 0;
    return blocks * (RunBlockWork + std::uint64_t(refined) + decisions);
}

// Charges the blocks of the progressive scan of AC coefficients just read that its data may have coded
// one by one. The bytes counted are those handed on since the scan began: a buffer read ahead of it may
// count toward the scan before.
bool SettleScan(JpegDecode& decode)
{
    const std::uint64_t coded = std::min(decode.codedBlocks, 8 * decode.scanBytes);
    decode.codedBlocks = 0;
    decode.scanBytes = 0;
    return decode.budget.Spend(coded * CodedBlockWork);
}

// Charges each scan, as it starts, its work: libjpeg visits every block of its components whatever the
// scan's band, so that a scan that sends nothing costs as much as one that sends the band, and a scan
// that refines coefficients visits every coefficient of its band in each block, whatever its data says; a
// first scan's coefficients cost the bits that send them. Files whose scans are more than MaxJpegScans
// (JpegScanFilter counts them) or cost more than JpegScanPasses passes (JpegScanWork) end as TooManyScans,
// an arithmetic-coded file of too little data for its scans' work as TooLittleData. The decode's budget
// is charged besides, and its processor time read at every call: libjpeg calls this a row of blocks at
// a time. Tells the whole-picture coefficients which of them the scan changes, and notes the components
// whose DC coefficients a first scan sends.
void OnProgress(j_common_ptr common)
{
    const auto info = reinterpret_cast<j_decompress_ptr>(common);
    JpegDecode& decode = DecodeOf(common);
    if (!decode.budget.Spend(0))
        Fail(common, DecodeOutcome::OverBudget);
    if (info->input_scan_number == decode.scan || info->comps_in_scan < 1)
        return;
    decode.scan = info->input_scan_number;
    if (!SettleScan(decode))
        Fail(common, DecodeOutcome::OverBudget);
    std::uint64_t blocks = 0;
    for (int k = 0; k < info->comps_in_scan; ++k) {
        const jpeg_component_info* component = info->cur_comp_info[k];
        blocks += std::uint64_t{component->width_in_blocks} * component->height_in_blocks;
        if (info->Ss == 0 && info->Ah == 0 && component->component_index < MAX_COMPONENTS)
            decode.sentDc[component->component_index] = true;
    }
    decode.scanWork += JpegScanWork(blocks, info->progressive_mode && info->Ah != 0, info->Ss, info->Se);
    if (decode.scanWork > decode.scanWorkBound)
        Fail(common, DecodeOutcome::TooManyScans);
    if (info->arith_code &&
        IsTooLittleArithmeticData(decode.fileBytes, decode.blocks, decode.pixels, decode.scanWork))
        Fail(common, DecodeOutcome::TooLittleData);
    if (!decode.budget.Spend(ScanStartWork(blocks, *info)))
        Fail(common, DecodeOutcome::OverBudget);
    decode.codedBlocks = info->progressive_mode && info->Se > 0 ? blocks : 0;
    // A sequential scan writes any coefficient of its blocks
    const bool started = info->progressive_mode ? decode.coefficients.StartScan(info->Ss, info->Se)
                                                : decode.coefficients.StartScan(0, DCTSIZE2 - 1);
    if (!started)
        Fail(common, DecodeOutcome::OverBudget);
}

jvirt_barray_ptr RequestBlocks(j_common_ptr common, int, boolean preZero, JDIMENSION blocksPerRow,
                               JDIMENSION rows, JDIMENSION maxAccess)
{
    const auto info = reinterpret_cast<j_decompress_ptr>(common);
    JpegDecode& decode = DecodeOf(common);
    if (decode.requested >= info->num_components)
        Fail(common, DecodeOutcome::Damaged);
    const int size = info->comp_info[decode.requested++].DCT_scaled_size;
    jvirt_barray_ptr array = nullptr;
    try {
        array = decode.coefficients.Request(size, preZero != FALSE, blocksPerRow, rows, maxAccess);
    } catch (const std::bad_alloc&) {
    }
    if (!array)
        Fail(common, DecodeOutcome::OutOfMemory);
    return array;
}

void RealizeArrays(j_common_ptr common)
{
    JpegDecode& decode = DecodeOf(common);
    decode.realize(common);
    if (!decode.coefficients.Realize())
        Fail(common, decode.budget.IsSpent() ? DecodeOutcome::OverBudget : DecodeOutcome::OutOfMemory);
}

JBLOCKARRAY AccessBlocks(j_common_ptr common, jvirt_barray_ptr array, JDIMENSION start, JDIMENSION count,
                         boolean writable)
{
    JpegDecode& decode = DecodeOf(common);
    JBLOCKARRAY rows = decode.coefficients.Access(array, start, count, writable != FALSE);
    if (!rows)
        Fail(common, decode.budget.IsSpent() ? DecodeOutcome::OverBudget : DecodeOutcome::Damaged);
    return rows;
}

// Where a component is decoded at less than full scale, its coefficients are kept in JpegCoefficients,
// which holds only those its inverse DCT reads. Smoothing between blocks, which reads others, is left
// out: it only changes pictures whose scans did not all come. A component decoded at 1/8 or less reads
// only its DC coefficient: the scans of a progressive file that send its AC coefficients are left out,
// never decoded (JpegScanFilter), unless another component of the same id needs them. False when no component
// is scaled: libjpeg keeps its coefficients then.
bool KeepOnlyReadCoefficients(JpegDecode& decode)
{
    jpeg_decompress_struct& info = decode.info;
    jpeg_calc_output_dimensions(&info);
    bool scaled = false;
    for (int k = 0; k < info.num_components; ++k)
        scaled = scaled || info.comp_info[k].DCT_scaled_size < DCTSIZE;
    if (!scaled)
        return false;
    info.do_block_smoothing = FALSE;
    decode.realize = info.mem->realize_virt_arrays;
    info.mem->request_virt_barray = RequestBlocks;
    info.mem->realize_virt_arrays = RealizeArrays;
    info.mem->access_virt_barray = AccessBlocks;
    const jpeg_component_info* const components = info.comp_info;
    const jpeg_component_info* const end = components + info.num_components;
    for (const jpeg_component_info* c = components; info.progressive_mode && c != end; ++c)
        if (std::all_of(components, end, [c](const jpeg_component_info& other) {
                return other.component_id != c->component_id || other.DCT_scaled_size == 1;
            }))
            decode.filter.LeaveOutAcScansOf(c->component_id);
    return true;
}

void StartSource(j_decompress_ptr) {}

// The end of the file is where a file cut short shows: libjpeg itself reads on past it as if it were the
// end of the image. Before the picture's first scan, in a picture of several scans (whose end is its
// end-of-image marker) and in arithmetic-coded data (whose decoder reads zeros past the end without a
// word) it ends the decode as cut short. A single scan of Huffman-coded data is the one kind whose
// decoder tells whether it needed data beyond the end (OnMessage): an end-of-image marker is handed on
// for it, as libjpeg's own sources do, for the few bytes it reads ahead of the last block. The bytes go
// through the scan filter, and count against the budget as they are read, as they are handed on (each
// of a call but the next scan's header being the current scan's) and as they are left out.
boolean FillSource(j_decompress_ptr info)
{
    const auto common = reinterpret_cast<j_common_ptr>(info);
    JpegDecode& decode = DecodeOf(common);
    size_t got = 0;
    while (got == 0) {
        const size_t available = decode.reader.Available(JpegDecode::FilteredBytes);
        if (available == 0)
            break;
        const std::uint64_t byteWork = ByteWork(*info, decode.filter.IsRefining());
        const std::uint64_t marks = decode.filter.LeftOutMarks();
        size_t used = 0;
        got = decode.filter.Filter(decode.reader.Peek(), available, decode.buffer, &used);
        decode.reader.Pass(used);
        decode.scanBytes += got;
        if (decode.filter.Scans() > MaxJpegScans)
            Fail(common, DecodeOutcome::TooManyScans);
        if (!decode.budget.Spend(got * byteWork + (decode.filter.LeftOutMarks() - marks) * LeftOutMarkWork))
            Fail(common, DecodeOutcome::OverBudget);
    }
    if (decode.budget.IsSpent()) // the reading was refused
        Fail(common, DecodeOutcome::OverBudget);
    if (got == 0) {
        decode.ranOut = true;
        if (decode.endIsCut)
            Fail(common, DecodeOutcome::CutShort);
        decode.buffer[0] = 0xFF;
        decode.buffer[1] = JPEG_EOI;
        got = 2;
    }
    decode.source.next_input_byte = decode.buffer;
    decode.source.bytes_in_buffer = got;
    return TRUE;
}

// libjpeg skips the rest of segments it has no use for. Beyond what it has been handed, a segment's rest
// is skipped unread.
void SkipSource(j_decompress_ptr info, long bytes)
{
    JpegDecode& decode = DecodeOf(reinterpret_cast<j_common_ptr>(info));
    if (bytes <= 0)
        return;
    if (static_cast<size_t>(bytes) <= decode.source.bytes_in_buffer) {
        decode.source.next_input_byte += bytes;
        decode.source.bytes_in_buffer -= static_cast<size_t>(bytes);
        return;
    }
    std::uint64_t beyond = static_cast<std::uint64_t>(bytes) - decode.source.bytes_in_buffer;
    decode.source.bytes_in_buffer = 0;
    if (decode.filter.PassingAhead() >= beyond) {
        decode.filter.SkipAhead(beyond);
        if (!decode.reader.Skip(beyond))
            decode.stream.SeekI(0, wxFromEnd); // the next fill ends the data
        return;
    }
    while (beyond > 0) { // a segment libjpeg reads otherwise than by its length: a damaged file
        FillSource(info);
        const size_t taken =
            static_cast<size_t>(std::min<std::uint64_t>(beyond, decode.source.bytes_in_buffer));
        decode.source.next_input_byte += taken;
        decode.source.bytes_in_buffer -= taken;
        beyond -= taken;
    }
}

void TermSource(j_decompress_ptr) {}

// The toolkit's conversion of Adobe's inverted CMYK, kept so that a CMYK photo looks as it did.
void CmykToRgb(const JSAMPLE* cmyk, JSAMPLE* rgb, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const int value = (255 - k) + k * (255 - cmyk[c]) / 255;
            rgb[c] = static_cast<JSAMPLE>(value > 255 ? 0 : 255 - value);
        }
    }
}

DecodeOutcome Run(JpegDecode& decode, const wxSize& fitWithin, std::uint64_t memoryBound,
                  std::optional<BoxReducer>& reducer)
{
    jpeg_decompress_struct& info = decode.info;
    info.err = jpeg_std_error(&decode.errors);
    decode.errors.error_exit = ExitOnError;
    decode.errors.emit_message = OnMessage;
    decode.errors.output_message = Quiet;
    info.client_data = &decode;
    if (setjmp(decode.jump))
        return decode.failure;
    jpeg_create_decompress(&info);
    decode.created = true;
    decode.source.init_source = StartSource;
    decode.source.fill_input_buffer = FillSource;
    decode.source.skip_input_data = SkipSource;
    decode.source.resync_to_restart = jpeg_resync_to_restart;
    decode.source.term_source = TermSource;
    info.src = &decode.source;
    decode.progress.progress_monitor = OnProgress;
    info.progress = &decode.progress;
    if (memoryBound > 0)
        info.mem->max_memory_to_use =
            static_cast<long>(std::min<std::uint64_t>(memoryBound, std::numeric_limits<long>::max()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return DecodeOutcome::Damaged;
    decode.framed = true;
    decode.endIsCut = info.arith_code || jpeg_has_multiple_scans(&info);
    for (int k = 0; k < info.num_components; ++k)
        decode.blocks +=
            std::uint64_t{info.comp_info[k].width_in_blocks} * info.comp_info[k].height_in_blocks;
    decode.scanWorkBound = decode.blocks * DCTSIZE2 * JpegScanPasses;
    const wxFileOffset length = decode.stream.GetLength();
    decode.fileBytes = length == wxInvalidOffset ? 0 : std::uint64_t(length);
    decode.pixels = std::uint64_t{info.image_width} * info.image_height;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    info.scale_num = static_cast<unsigned>(JpegScaleEighths(info.image_width, info.image_height, fitWithin));
    info.scale_denom = 8;
    const bool scaled = KeepOnlyReadCoefficients(decode);
    // The coefficients of every block (128 bytes a block of the components' padded sizes), in libjpeg's own
    // arrays when nothing is scaled; and the work of the inverse DCT, every coefficient it reads.
    std::uint64_t arrays = 0, transform = 0;
    for (int k = 0; k < info.num_components; ++k) {
        const jpeg_component_info& c = info.comp_info[k];
        const std::uint64_t blocks = std::uint64_t{c.width_in_blocks} * c.height_in_blocks;
        const std::uint64_t padded =
            std::uint64_t{(c.width_in_blocks + JDIMENSION(c.h_samp_factor) - 1) /
                          JDIMENSION(c.h_samp_factor) * JDIMENSION(c.h_samp_factor)} *
            ((c.height_in_blocks + JDIMENSION(c.v_samp_factor) - 1) / JDIMENSION(c.v_samp_factor) *
             JDIMENSION(c.v_samp_factor));
        arrays += padded * sizeof(JBLOCK);
        transform += blocks * (OutputBlockWork + std::uint64_t(JpegKeptCoefficients(c.DCT_scaled_size)) / 4);
    }
    if (!scaled && jpeg_has_multiple_scans(&info) && !decode.budget.Hold(arrays))
        return DecodeOutcome::OverBudget;
    jpeg_start_decompress(&info); // the scans of a file of several are all read here
    if (!SettleScan(decode))
        return DecodeOutcome::OverBudget;
    // Every scan script libjpeg's encoder takes sends the DC coefficients of every component: without
    // them, libjpeg makes a component of any size all grey, and arithmetic-coded scan data that ends
    // early, at a marker, says nothing of it.
    if (jpeg_has_multiple_scans(&info) &&
        !std::all_of(decode.sentDc, decode.sentDc + info.num_components, [](bool sent) { return sent; }))
        return DecodeOutcome::Damaged;
    if (!decode.coefficients.StartOutput() || !decode.budget.Spend(transform))
        return DecodeOutcome::OverBudget;
    reducer.emplace(int(info.output_width), int(info.output_height),
                    BoxFactorsFor(info.output_width, info.output_height, fitWithin), 3, decode.budget);
    if (!reducer->IsOk())
        return decode.budget.IsSpent() ? DecodeOutcome::OverBudget : DecodeOutcome::OutOfMemory;
    // Rows from libjpeg's pool, which jpeg_destroy_decompress frees on every path
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * JDIMENSION(info.output_components), 1);
    JSAMPARRAY rgb = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                      info.output_width * 3, 1)
                          : row;
    while (info.output_scanline < info.output_height) {
        jpeg_read_scanlines(&info, row, 1);
        if (cmyk)
            CmykToRgb(row[0], rgb[0], info.output_width);
        reducer->Row(int(info.output_scanline) - 1, rgb[0]);
        if (decode.budget.IsSpent())
            return DecodeOutcome::OverBudget;
    }
    // Whatever follows the last row is not read: jpeg_finish_decompress would read on to the end.
    return DecodeOutcome::Decoded;
}
} // namespace

DecodeOutcome DecodeJpeg(wxInputStream& stream, const wxSize& fitWithin, std::uint64_t memoryBound,
                         DecodeBudget& budget, wxImage* image)
{
    auto decode = std::make_unique<JpegDecode>(stream, budget);
    std::optional<BoxReducer> reducer;
    const DecodeOutcome outcome = Run(*decode, fitWithin, memoryBound, reducer);
    if (decode->created)
        jpeg_destroy_decompress(&decode->info);
    if (outcome == DecodeOutcome::Decoded && !reducer->Finish(image))
        return DecodeOutcome::OverBudget;
    return EndedWithin(budget, outcome);
}
