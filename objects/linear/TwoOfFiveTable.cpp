#include "objects/linear/LinearTables.h"

// ISO/IEC 16390, digit table: the five elements of each digit, two of them wide.
const wchar_t* const TwoOfFiveElements[10] = {
    L"NNWWN", L"WNNNW", L"NWNNW", L"WWNNN", L"NNWNW", L"WNWNN", L"NWWNN", L"NNNWW", L"WNNWN", L"NWNWN",
};
