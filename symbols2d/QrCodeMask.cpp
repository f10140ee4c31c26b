#include <array>
#include <cstdlib>
#include <vector>

#include "symbols2d/QrCodeGrid.h"
#include "symbols2d/QrCodeTables.h"

// The eight masks are scored together: in the evaluation grid bit p of a module's byte is its colour
// under mask p, so every penalty rule runs once over the grid with bytewise logic, and a histogram of
// the resulting bytes gives each mask's count.

namespace
{

using MaskScores = std::array<long, 8>;
using ByteHistogram = std::array<unsigned, 256>;

// Bit p set when mask pattern p inverts the module at (i, j).
unsigned char MaskBits(int i, int j)
{
    const int product = i * j;
    unsigned char bits = 0;
    bits |= ((i + j) % 2 == 0) << 0;
    bits |= (i % 2 == 0) << 1;
    bits |= (j % 3 == 0) << 2;
    bits |= ((i + j) % 3 == 0) << 3;
    bits |= ((i / 2 + j / 3) % 2 == 0) << 4;
    bits |= (product % 2 + product % 3 == 0) << 5;
    bits |= ((product % 2 + product % 3) % 2 == 0) << 6;
    bits |= (((i + j) % 2 + product % 3) % 2 == 0) << 7;
    return bits;
}

// Adds weight x (number of counted bytes with bit p set) to scores[p].
void AddCounts(const ByteHistogram& histogram, long weight, MaskScores& scores)
{
    for (int value = 1; value < 256; ++value)
        if (histogram[value] != 0)
            for (int p = 0; p < 8; ++p)
                if ((value >> p) & 1)
                    scores[p] += weight * histogram[value];
}

// Rules 1 and 3 along each line (a row, or a column of the transposed grid).
void ScoreLines(const std::vector<unsigned char>& grid, int size, MaskScores& scores)
{
    ByteHistogram runModules{};  // modules that are the 5th or later of a run of one colour
    ByteHistogram runStarts{};   // the 5th module of such a run
    ByteHistogram finderLikes{}; // dark, light, dark x 3, light, dark with four light before or after
    for (int line = 0; line < size; ++line) {
        const unsigned char* x = &grid[static_cast<size_t>(line) * size];
        auto at = [&](int j) -> unsigned char { return j >= 0 && j < size ? x[j] : 0; };
        for (int j = 4; j < size; ++j) {
            const unsigned char five =
                static_cast<unsigned char>(~(x[j] ^ x[j - 1]) & ~(x[j - 1] ^ x[j - 2]) &
                                           ~(x[j - 2] ^ x[j - 3]) & ~(x[j - 3] ^ x[j - 4]));
            ++runModules[five];
            ++runStarts[five & (j >= 5 ? x[j - 4] ^ x[j - 5] : 0xFF)];
        }
        for (int j = 0; j + 6 < size; ++j) {
            const unsigned char core = static_cast<unsigned char>(x[j] & ~x[j + 1] & x[j + 2] & x[j + 3] &
                                                                  x[j + 4] & ~x[j + 5] & x[j + 6]);
            if (core == 0)
                continue;
            const unsigned char before = at(j - 1) | at(j - 2) | at(j - 3) | at(j - 4);
            const unsigned char after = at(j + 7) | at(j + 8) | at(j + 9) | at(j + 10);
            ++finderLikes[core & static_cast<unsigned char>(~before | ~after)];
        }
    }
    AddCounts(runModules, 1, scores);
    AddCounts(runStarts, 2, scores);
    AddCounts(finderLikes, 40, scores);
}

// Writes the format information of every mask into the format areas, mask p in bit p.
void QrAddFormatInfoForEval(std::vector<unsigned char>& evaluation, int size, int levelIndicator)
{
    QrForEachFormatModule(size, [&](int row, int column, int bit) {
        unsigned char colours = 0;
        for (int p = 0; p < 8; ++p)
            colours |= static_cast<unsigned char>(((QrFormatInfo[levelIndicator * 8 + p] >> bit) & 1) << p);
        evaluation[static_cast<size_t>(row) * size + column] = colours;
    });
}

// The four penalty rules of the standard for all eight masks of the evaluation grid.
MaskScores QrEvaluatePenalty(const std::vector<unsigned char>& evaluation, int size)
{
    MaskScores scores{};
    ScoreLines(evaluation, size, scores);
    std::vector<unsigned char> transposed(evaluation.size());
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            transposed[static_cast<size_t>(c) * size + r] = evaluation[static_cast<size_t>(r) * size + c];
    ScoreLines(transposed, size, scores);

    ByteHistogram blocks{};
    ByteHistogram darkModules{};
    for (int r = 0; r < size; ++r) {
        const unsigned char* top = &evaluation[static_cast<size_t>(r) * size];
        for (int c = 0; c < size; ++c)
            ++darkModules[top[c]];
        if (r + 1 == size)
            break;
        const unsigned char* bottom = top + size;
        for (int c = 0; c + 1 < size; ++c) {
            const unsigned char a = top[c];
            ++blocks[static_cast<unsigned char>(~(a ^ top[c + 1]) & ~(a ^ bottom[c]) & ~(a ^ bottom[c + 1]))];
        }
    }
    AddCounts(blocks, 3, scores);

    MaskScores dark{};
    AddCounts(darkModules, 1, dark);
    const long total = static_cast<long>(size) * size;
    for (int p = 0; p < 8; ++p) {
        const long percent = 100 * dark[p] / total;
        scores[p] += 10 * (std::labs(percent - 50) / 5);
    }
    return scores;
}

} // namespace

int QrApplyBestMask(QrGrid& grid, int levelIndicator)
{
    const int size = grid.size;
    std::vector<unsigned char> maskBits(grid.cells.size(), 0);
    std::vector<unsigned char> evaluation(grid.cells.size());
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            const size_t k = static_cast<size_t>(r) * size + c;
            if (grid.cells[k] < 16)
                maskBits[k] = MaskBits(r, c);
            evaluation[k] = maskBits[k] ^ ((grid.cells[k] & QrDark) ? 0xFF : 0x00);
        }
    QrAddFormatInfoForEval(evaluation, size, levelIndicator);

    const MaskScores scores = QrEvaluatePenalty(evaluation, size);
    int best = 0;
    for (int p = 1; p < 8; ++p)
        if (scores[p] < scores[best])
            best = p;

    for (size_t k = 0; k < grid.cells.size(); ++k)
        if ((maskBits[k] >> best) & 1)
            grid.cells[k] ^= QrDark;
    return best;
}
