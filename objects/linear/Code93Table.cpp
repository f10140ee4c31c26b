/*
 * Holds the Code 93 lookup tables, where a character's position in Code93Chars is both its check
 * value and its pattern index.
 */
#include "objects/linear/LinearTables.h"

// AIM USS Code 93, character table: six element widths (bar first), nine modules per character.
const wchar_t Code93Chars[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%@#^&";

const wchar_t* const Code93Patterns[47] = {
    L"131112", L"111213", L"111312", L"111411", L"121113", L"121212", L"121311", L"111114",
    L"131211", L"141111", L"211113", L"211212", L"211311", L"221112", L"221211", L"231111",
    L"112113", L"112212", L"112311", L"122112", L"132111", L"111123", L"111222", L"111321",
    L"121122", L"131121", L"212112", L"212211", L"211122", L"211221", L"221121", L"222111",
    L"112122", L"112221", L"122121", L"123111", L"121131", L"311112", L"311211", L"321111",
    L"112131", L"113121", L"211131", L"121221", L"312111", L"311121", L"122211",
};

// One pattern serves as both start and stop; EncodeCode93 adds the termination bar after the stop.
const wchar_t Code93StartStop[] = L"111141";
