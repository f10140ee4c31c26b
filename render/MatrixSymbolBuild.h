#pragma once

// A two-dimensional symbol as its builder left the barcode's record, with what it was built from, so that
// a drawing of the same data and options can put the record back instead of building again.

#include <string>
#include <vector>
#include <wx/string.h>

#include "render/ModuleBlocks.h"

enum class MatrixSymbology { QrCode, DataMatrix, Aztec, Pdf417 };

// Everything a build reads besides the input mode, which follows from the symbology and GS1 mode.
struct MatrixBuildKey {
    MatrixSymbology symbology;
    wxString data;
    bool gs1Mode;
    int option1, option2, option3, outputOptions, eci, structAppIndex, structAppCount;
    std::string structAppId;

    static MatrixBuildKey Of(const CBarcode& barcode, MatrixSymbology symbology);
    bool operator==(const MatrixBuildKey& other) const;
};

struct MatrixBuildKeyHash {
    size_t operator()(const MatrixBuildKey& key) const;
};

// A build that made a symbol, as the builder left the barcode's record, and its dark modules as blocks.
// Never changed once made, so barcodes and their copies may share it.
struct MatrixSymbolBuild {
    MatrixBuildKey key;
    int result;
    wxString errorText;
    int rows, columns;
    int chosenLevel, chosenDataColumns;
    // The first two options as the builder left them: a builder that refuses a level or size puts its
    // default in their place.
    int option1, option2;
    std::vector<unsigned char> modules; // rows x columns, row 0 first
    std::string matrixText;
    std::vector<ModuleBlock> blocks;

    // The memory the build holds, its own size included, in bytes.
    size_t Bytes() const;
};
