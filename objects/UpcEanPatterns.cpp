/*
 * Encoders read a parity string one letter per digit and take that digit's 7-module pattern from
 * the set the letter names.
 */
#include "objects/UpcEanPatterns.h"

// Number sets and parity tables of ISO/IEC 15420 (EAN/UPC and their add-ons).

const EanPatternSet EanPatternsA = {L"0001101", L"0011001", L"0010011", L"0111101", L"0100011",
                                    L"0110001", L"0101111", L"0111011", L"0110111", L"0001011"};

// Each set B pattern is the set C pattern of the same digit reversed: digit 0 is C 1110010, read
// backwards 0100111.
const EanPatternSet EanPatternsB = {L"0100111", L"0110011", L"0011011", L"0100001", L"0011101",
                                    L"0111001", L"0000101", L"0010001", L"0001001", L"0010111"};

// Each set C pattern is the set A pattern with every module inverted: digit 1 is A 0011001,
// inverted 1100110.
const EanPatternSet EanPatternsC = {L"1110010", L"1100110", L"1101100", L"1000010", L"1011100",
                                    L"1001110", L"1010000", L"1000100", L"1001000", L"1110100"};

// First digit 5 picks ABBAAB, so left digits two and three take set B and the rest set A.
const std::array<const wchar_t*, 10> Ean13FirstDigitParity = {L"AAAAAA", L"AABABB", L"AABBAB", L"AABBBA",
                                                              L"ABAABB", L"ABBAAB", L"ABBBAA", L"ABABAB",
                                                              L"ABABBA", L"ABBABA"};

const std::array<const wchar_t*, 10> UpcEParity = {L"BBBAAA", L"BBABAA", L"BBAABA", L"BBAAAB", L"BABBAA",
                                                   L"BAABBA", L"BAAABB", L"BABABA", L"BABAAB", L"BAABAB"};

// Add-on 37 gives 37 mod 4 = 1, so AB: first digit set A, second set B.
const std::array<const wchar_t*, 4> Ean2Parity = {L"AA", L"AB", L"BA", L"BB"};

const std::array<const wchar_t*, 10> Ean5Parity = {L"BBAAA", L"BABAA", L"BAABA", L"BAAAB", L"ABBAA",
                                                   L"AABBA", L"AAABB", L"ABABA", L"ABAAB", L"AABAB"};
