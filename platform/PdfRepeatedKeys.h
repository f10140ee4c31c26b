#pragma once

#include <vector>

// cairo (1.16) names an image or a drawing in the resources of a page once for every time it is painted
// there, "/XObject << /x6 6 0 R /x6 6 0 R >>": a dictionary with repeated keys, which PDF leaves undefined
// and checkers report.
//
// Overwrites with spaces every entry of a dictionary whose key came earlier in the same dictionary, so the
// file keeps its length and every offset in it stays right. Only the objects the file's cross-reference
// table lists are read, each from its start up to the end of its value: the data of a stream, which
// follows its dictionary, and the bytes of strings are never looked at, let alone changed. An object it
// cannot read as PDF is left as it is, and a file without a readable cross-reference table is left whole.
// Never throws.
void BlankRepeatedDictionaryKeys(std::vector<unsigned char>& bytes);
