/*
 * Holds the Code 39 lookup tables: a character's position in Code39Chars is both its check value
 * and the index of its pattern in Code39Patterns.
 */
#include "objects/linear/LinearTables.h"

// ISO/IEC 16388, character table: bar, space, bar, ... (nine elements), n narrow, w wide.
const wchar_t Code39Chars[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";

// Entry k is the pattern of Code39Chars[k], and entry 43 is the start/stop '*'; the builder adds
// the gap letter, so it is not stored here.
const wchar_t* const Code39Patterns[44] = {
    L"nnnwwnwnn", L"wnnwnnnnw", L"nnwwnnnnw", L"wnwwnnnnn", L"nnnwwnnnw", L"wnnwwnnnn", L"nnwwwnnnn",
    L"nnnwnnwnw", L"wnnwnnwnn", L"nnwwnnwnn", L"wnnnnwnnw", L"nnwnnwnnw", L"wnwnnwnnn", L"nnnnwwnnw",
    L"wnnnwwnnn", L"nnwnwwnnn", L"nnnnnwwnw", L"wnnnnwwnn", L"nnwnnwwnn", L"nnnnwwwnn", L"wnnnnnnww",
    L"nnwnnnnww", L"wnwnnnnwn", L"nnnnwnnww", L"wnnnwnnwn", L"nnwnwnnwn", L"nnnnnnwww", L"wnnnnnwwn",
    L"nnwnnnwwn", L"nnnnwnwwn", L"wwnnnnnnw", L"nwwnnnnnw", L"wwwnnnnnn", L"nwnnwnnnw", L"wwnnwnnnn",
    L"nwwnwnnnn", L"nwnnnnwnw", L"wwnnnnwnn", L"nwwnnnwnn", L"nwnwnwnnn", L"nwnwnnnwn", L"nwnnnwnwn",
    L"nnnwnwnwn", L"nwnnwnwnn",
};
