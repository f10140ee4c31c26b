/*
 * Lists the paper names by index, together with each size's width and height in inches and in
 * millimetres. Both tables use the same paper index as the name list. Custom has a name but no
 * size.
 */
#include "panels/logic/PaperSizes.h"

// US sizes after ANSI/ASME Y14.1, the A, B and C series after ISO 216 and ISO 269.

namespace
{

const wchar_t* const Names[] = {
    L"Letter", L"Legal", L"Tabloid", L"Ledger",     L"Statement", L"A0",       L"A1",     L"A2", L"A3",
    L"A4",     L"A5",    L"A6",      L"A7",         L"A8",        L"A9",       L"A10",    L"B0", L"B1",
    L"B2",     L"B3",    L"B4",      L"B5",         L"B6",        L"C0",       L"C1",     L"C2", L"C3",
    L"C4",     L"C5",    L"C6",      L"HalfLetter", L"Executive", L"Foolscap", L"Custom",
};
// Fails the build when a name is added or dropped without a matching change to PaperSizeCount,
// which keeps the name list one entry longer than the tables.
static_assert(sizeof(Names) / sizeof(Names[0]) == PaperSizeCount + 1, "every paper size and Custom");

} // namespace

wxArrayString BuildPaperSizeList()
{
    wxArrayString names;
    for (const wchar_t* name : Names)
        names.Add(name);
    return names;
}

// Built once from Names.
const wxArrayString PaperSizeNames = BuildPaperSizeList();

// Width then height in portrait, except Ledger, which is Tabloid turned. HalfLetter and Statement
// share 5.5 by 8.5.
const std::array<PaperSizeEntry, PaperSizeCount> PaperSizeTableInch = {{
    {0, 8.5, 11},     {1, 8.5, 14},     {2, 11, 17},     {3, 17, 11},    {4, 5.5, 8.5},    {5, 33.1, 46.8},
    {6, 23.4, 33.1},  {7, 16.5, 23.4},  {8, 11.7, 16.5}, {9, 8.3, 11.7}, {10, 5.8, 8.3},   {11, 4.1, 5.8},
    {12, 2.9, 4.1},   {13, 2, 2.9},     {14, 1.5, 2},    {15, 1, 1.5},   {16, 39.4, 55.7}, {17, 27.8, 39.4},
    {18, 19.7, 27.8}, {19, 13.9, 19.7}, {20, 9.8, 13.9}, {21, 6.9, 9.8}, {22, 4.9, 6.9},   {23, 36.1, 51.1},
    {24, 25.5, 36.1}, {25, 18, 25.5},   {26, 12.8, 18},  {27, 9, 12.8},  {28, 6.4, 9},     {29, 4.5, 6.4},
    {30, 5.5, 8.5},   {31, 7.25, 10.5}, {32, 8, 13},
}};

// Each size is rounded to whole millimetres, so the two tables differ slightly: Letter, 8.5 by 11
// in, is 215.9 by 279.4 mm and is kept as 216 by 279.
const std::array<PaperSizeEntry, PaperSizeCount> PaperSizeTableMm = {{
    {0, 216, 279},  {1, 216, 356},  {2, 279, 432},  {3, 432, 279},  {4, 140, 216},    {5, 841, 1189},
    {6, 594, 841},  {7, 420, 594},  {8, 297, 420},  {9, 210, 297},  {10, 148, 210},   {11, 105, 148},
    {12, 74, 105},  {13, 52, 74},   {14, 37, 52},   {15, 26, 37},   {16, 1000, 1414}, {17, 707, 1000},
    {18, 500, 707}, {19, 353, 500}, {20, 250, 353}, {21, 176, 250}, {22, 125, 176},   {23, 917, 1297},
    {24, 648, 917}, {25, 458, 648}, {26, 324, 458}, {27, 229, 324}, {28, 162, 229},   {29, 114, 162},
    {30, 140, 216}, {31, 184, 267}, {32, 203, 330},
}};
