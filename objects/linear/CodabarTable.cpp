#include "objects/linear/LinearTables.h"

// AIM USS Codabar, character table: seven elements (bar first), n narrow, w wide.
const wchar_t CodabarChars[] = L"0123456789-$:/.+ABCD";

const wchar_t* const CodabarPatterns[20] = {
    L"nnnnnww", L"nnnnwwn", L"nnnwnnw", L"wwnnnnn", L"nnwnnwn", L"wnnnnwn", L"nwnnnnw",
    L"nwnnwnn", L"nwwnnnn", L"wnnwnnn", L"nnnwwnn", L"nnwwnnn", L"wnnnwnw", L"wnwnnnw",
    L"wnwnwnn", L"nnwnwnw", L"nnwwnwn", L"nwnwnnw", L"nnnwnww", L"nnnwwwn",
};
