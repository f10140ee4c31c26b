/*
 * Defines the preset label sheets of three makers as constant tables. Each preset lists its name,
 * paper id, label width and height, paper width and height, columns and rows, the left, right, top
 * and bottom margins, and the horizontal and vertical gaps between labels. The 3M stock repeats a
 * few geometries, so each is written once as a Layout, and On3MLetter adds Letter paper of 8.5 by
 * 11. The HP and Microsoft entries spell out every field. The custom presets are a single label
 * that covers the whole page with no margins.
 */
#include "panels/logic/LabelStockCatalogue.h"

// Sizes from the makers' label templates (3M, HP, Microsoft), converted to inches.

namespace
{

// These are the paper ids stored in the second field of each preset.
constexpr int Letter = 0;
constexpr int A4 = 9;
// These serve both orientations: the landscape custom preset swaps width and height.
constexpr double A4Width = 8.2677;
constexpr double A4Height = 11.6929;

// A label layout that several 3M products share.
struct Layout {
    double labelWidth, labelHeight;
    int columns, rows;
    double left, right, top, bottom;
    // The gap between columns and the gap between rows. Across a row the parts add up to the paper
    // width: for A, 0.1575 + 4 + 0.185 + 4 + 0.1575 = 8.5.
    double horizontal, vertical;
};

// 3M stock is all on Letter paper, portrait.
constexpr LabelSheetPreset On3MLetter(const wchar_t* name, const Layout& l)
{
    // The fields follow the preset's own order, with the fixed 8.5 and 11 placed between the label
    // size and the column count.
    return {name,   Letter, l.labelWidth, l.labelHeight, 8.5,      11.0,         l.columns,
            l.rows, l.left, l.right,      l.top,         l.bottom, l.horizontal, l.vertical};
}

constexpr Layout A{4, 1, 2, 10, 0.1575, 0.1575, 0.5, 0.5, 0.185, 0};
// Down the page the vertical gap counts once between each pair of rows: 0.6575 + 3 × 3.0276 + 2 ×
// 0.3031 + 0.6535 = 11.0.
constexpr Layout B{3.6969, 3.0276, 2, 3, 0.2992, 0.2992, 0.6575, 0.6535, 0.5079, 0.3031};
constexpr Layout C{3.437, 0.6654, 2, 15, 0.5197, 0.5236, 0.5, 0.5197, 0.5827, 0};
constexpr Layout D{3.2323, 0.5119, 2, 15, 0.6339, 0.6142, 0.6575, 0.5157, 0.7874, 0.1535};
constexpr Layout E{2.937, 0.9055, 2, 9, 1.0315, 0.4685, 0.5472, 0.5394, 1.126, 0.2205};
constexpr Layout F{3.437, 0.9055, 2, 9, 0.5, 0.5, 0.5472, 0.5394, 0.626, 0.2205};
constexpr Layout G{2.626, 1, 3, 10, 0.189, 0.189, 0.5, 0.5, 0.122, 0};
// One label per sheet, with the same 1.0118 of margins (0.5039 + 0.5079) on both axes: 7.4882 +
// 1.0118 = 8.5 and 9.9882 + 1.0118 = 11.
constexpr Layout H{7.4882, 9.9882, 1, 1, 0.5039, 0.5079, 0.5039, 0.5079, 0, 0};
constexpr Layout I{0.7087, 0.7087, 7, 9, 0.2717, 0.2677, 0.6457, 0.6378, 0.5, 0.4173};
constexpr Layout J{7.748, 10.248, 1, 1, 0.374, 0.378, 0.374, 0.378, 0, 0};
constexpr Layout K{0.5315, 0.5315, 10, 12, 0.189, 0.1969, 0.5945, 0.6063, 0.311, 0.311};
constexpr Layout L{4, 2, 2, 5, 0.1575, 0.1575, 0.5, 0.5, 0.185, 0};
constexpr Layout M{3.1536, 2.1653, 2, 4, 0.811, 0.7717, 0.7008, 0.5984, 0.6102, 0.3465};
constexpr Layout N{4, 1.3347, 2, 7, 0.1575, 0.1575, 0.8346, 0.8228, 0.185, 0};
constexpr Layout O{1.748, 0.6614, 4, 15, 0.2795, 0.2835, 0.5512, 0.5276, 0.315, 0};
constexpr Layout P{1.748, 0.5, 4, 20, 0.2795, 0.2835, 0.5, 0.5, 0.315, 0};
constexpr Layout Q{3.2205, 4.7205, 2, 2, 0.6299, 0.6299, 0.6417, 0.6378, 0.7992, 0.2795};
// Two labels are stacked with a vertical gap equal to the two margins together: 0.5039 + 2 ×
// 4.4882 + 1.0118 + 0.5079 = 11.0.
constexpr Layout R{7.4882, 4.4882, 1, 2, 0.5039, 0.5079, 0.5039, 0.5079, 0, 1.0118};

} // namespace

// The size must equal the number of entries, since a longer list fails to compile. Several
// products name the same Layout, so changing one Layout changes all of them.
const std::array<LabelSheetPreset, 41> LabelPresets3M = {{
    On3MLetter(L"3M Address 1\" x 4\"", A),
    On3MLetter(L"13500-U 3M Shipping 3 1/3\" x 4\"", B),
    On3MLetter(L"2100-F Post-it\u00AE File Folder 2/3\" x 3 7/16\"", C),
    On3MLetter(L"2100-G Post-it\u00AE File Folder 2/3\" x 3 7/16\"", D),
    On3MLetter(L"2100-H Post-it\u00AE File Folder 2/3\" x 3 7/16\"", C),
    On3MLetter(L"2100-I Post-it\u00AE File Folder 15/16\" x 3 7/16\"", E),
    On3MLetter(L"2100-J Post-it\u00AE File Folder 15/16\" x 3 7/16\"", F),
    On3MLetter(L"2100-K Post-it\u00AE File Folder 2/3\" x 3 7/16\"", D),
    On3MLetter(L"2100-L Post-it\u00AE File Folder 2/3\" x 3 7/16\"", C),
    On3MLetter(L"2500-H Post-it\u00AE Identification 3 1/3\" x 4\"", B),
    On3MLetter(L"2500-I Post-it\u00AE Identification 1\" x 2 5/8\"", G),
    On3MLetter(L"2500-J Post-it\u00AE Identification 3 1/3\" x 4\"", B),
    On3MLetter(L"2500-L Post-it\u00AE Full Sheet 8 1/2\" x 11\"", H),
    On3MLetter(L"2500-M Post-it\u00AE Identification 1\" diameter", I),
    On3MLetter(L"2550-W Post-it\u00AE High Visibility 7 3/4\" x 10 1/4\"", J),
    On3MLetter(L"2700-N Post-it\u00AE Color Coding 3/4\" diameter", K),
    On3MLetter(L"2700-O Post-it\u00AE Color Coding 3/4\" diameter", K),
    On3MLetter(L"2700-P Post-it\u00AE Color Coding 1\" x 2 5/8\"", G),
    On3MLetter(L"Post-it Color Coding 2\" x 4\"", L),
    On3MLetter(L"Post-it Name Badge 2 1/3\" x 3 3/8\"", M),
    On3MLetter(L"3M Address 3100-E (1\" x 4\")", A),
    On3MLetter(L"3M Address 3100-F (1 1/3\" x 4\")", N),
    On3MLetter(L"3100-G 3M Address 1.33x4", N),
    On3MLetter(L"3100-H 3M Address 1x4", A),
    On3MLetter(L"3100-L", H),
    On3MLetter(L"3100-M", H),
    On3MLetter(L"3100-P", O),
    On3MLetter(L"3100-Q", P),
    On3MLetter(L"3100-R", P),
    On3MLetter(L"3100-V 3M Shipping 2\" x 4\"", L),
    On3MLetter(L"3100-W 3M Shipping 2\" x 4\"", L),
    On3MLetter(L"3100-X 3M Shipping 2\" x 4\"", L),
    On3MLetter(L"3M Shipping 3 1/3\" x 4\" (3100-V)", B),
    On3MLetter(L"3M Shipping 3 1/2\" x 5\" (3100-W)", Q),
    On3MLetter(L"3M Shipping 3 1/3\" x 4\" (3100-X)", B),
    On3MLetter(L"3100-Y  3M Address 1 1/3\" x 4\"", N),
    On3MLetter(L"3100-Z  3M Shipping 5 1/2\" x 8 1/2\"", R),
    On3MLetter(L"3200-A  3M Address 1\" x 2 5/8\"", G),
    On3MLetter(L"3200-B 3M Address 1\" x 2 5/8\"", G),
    On3MLetter(L"3200-C 3M Address 1\" x 4\"", A),
    On3MLetter(L"3200-D 3M Address 1 1/3\" x 4\"", N),
}};

// These presets carry the A4 paper size. For the first one, 0.185 + 2 × 3.8977 + 0.1024 + 0.185 =
// 8.2678 across.
const std::array<LabelSheetPreset, 4> LabelPresetsHP = {{
    {L"92996 L", A4, 3.8977, 1.5, A4Width, A4Height, 2, 7, 0.185, 0.185, 0.626, 0.5669, 0.1024, 0},
    {L"92996 M", A4, 3.8977, 1.3346, A4Width, A4Height, 2, 8, 0.185, 0.185, 0.5394, 0.4764, 0.1024, 0},
    {L"92996 N", A4, 2.5, 1.5, A4Width, A4Height, 3, 7, 0.2835, 0.2874, 0.626, 0.5669, 0.0984, 0},
    {L"92996 P", A4, 3.937, 2.0079, A4Width, A4Height, 2, 5, 0.1575, 0.1575, 0.8661, 0.6299, 0.0787, 0.0394},
}};

// MS4 to MS6 are Letter stock turned sideways.
const std::array<LabelSheetPreset, 9> LabelPresetsMicrosoft = {{
    {L"MS1", Letter, 2.625, 1, 8.5, 11, 3, 10, 0.1875, 0.1875, 0.5, 0.5, 0.125, 0},
    {L"MS2", Letter, 4, 1, 8.5, 11, 2, 10, 0.1875, 0.1875, 0.5, 0.5, 0.5, 0},
    {L"MS3", Letter, 4, 2, 8.5, 11, 2, 5, 0.1875, 0.1875, 0.5, 0.5, 0.5, 0},
    {L"MS4", Letter, 1.75, 0.5, 11, 8.5, 6, 15, 0.1875, 0.1875, 0.5, 0.5, 0.0625, 0},
    {L"MS5", Letter, 3.5, 2, 11, 8.5, 3, 4, 0.25, 0.25, 0.5, 0.5, 0.25, 0},
    {L"MS6", Letter, 2.625, 1, 11, 8.5, 3, 10, 0.2197, 0.2197, 0.5, 0.5, 0.125, 0},
    {L"Custom A4 Landscape", A4, A4Height, A4Width, A4Height, A4Width, 1, 1, 0, 0, 0, 0, 0, 0},
    {L"Custom A4 Portrait", A4, A4Width, A4Height, A4Width, A4Height, 1, 1, 0, 0, 0, 0, 0, 0},
    {L"Custom Letter Portrait", Letter, 8.5, 11, 8.5, 11, 1, 1, 0, 0, 0, 0, 0, 0},
}};
