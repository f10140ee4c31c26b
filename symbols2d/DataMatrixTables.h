#pragma once

// Standard tables of the Data Matrix builder.

// One symbol size: dimensions, capacity, data regions and error-correction blocks.
struct DataMatrixSize {
    int option;        // the CBarcode::m_option2 value that asks for this size, 1 to 42
    int rows;          // symbol height in modules, 8 to 144
    int columns;       // symbol width in modules, 10 to 144
    int dataCodewords; // data capacity, 3 to 1558
    int regionRows;    // data regions stacked vertically, 1 to 6
    int regionColumns; // data regions side by side, 1 to 6
    int regionHeight;  // modules of one region, finder and clock pattern included
    int regionWidth;
    int blocks;         // Reed-Solomon blocks, 1 to 10
    int checksPerBlock; // check codewords of each block, 5 to 68
    bool extension;     // one of the rectangular-extension sizes
};

constexpr int DataMatrixSizeCount = 42;
// The 42 sizes in order of data capacity (ties in the order the automatic choice tries them).
extern const DataMatrixSize DataMatrixSizes[DataMatrixSizeCount];

// A run of byte values that share a C40 or Text character set: bytes first..last are the values
// firstValue.. of the set (0 the basic set, 1 to 3 the shift sets).
struct DataMatrixCharRange {
    unsigned char first;
    unsigned char last;
    unsigned char set;
    unsigned char firstValue;
};

constexpr int DataMatrixC40RangeCount = 8;
constexpr int DataMatrixTextRangeCount = 10;
// The C40 and Text character sets, bytes 0 to 127, in ascending byte order.
extern const DataMatrixCharRange DataMatrixC40Ranges[DataMatrixC40RangeCount];
extern const DataMatrixCharRange DataMatrixTextRanges[DataMatrixTextRangeCount];
