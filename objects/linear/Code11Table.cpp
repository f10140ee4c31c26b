#include "objects/linear/LinearTables.h"

// Code 11 (USD-8) character table: bar, space, bar, space, bar in modules (wide = 3), then the
// one-module gap that follows every character.
const wchar_t Code11Chars[] = L"0123456789-*";

const wchar_t* const Code11Patterns[12] = {
    L"111131", L"311131", L"131131", L"331111", L"113131", L"313111",
    L"133111", L"111331", L"311311", L"311111", L"113111", L"113311",
};
