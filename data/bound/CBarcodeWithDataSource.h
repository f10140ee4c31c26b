#pragma once

#include <memory>
#include <vector>

#include "data/ColumnBinding.h"
#include "data/bound/DataBoundStores.h"
#include "objects/CBarcode.h"

// A barcode whose data for record N is its formula with each bracketed column name replaced by record
// N's value of that placeholder's store. Large like every barcode: always made on the heap.
class CBarcodeWithDataSource : public CBarcode
{
  public:
    CBarcodeWithDataSource(const LabelPoint& origin, DataBoundStores pools);
    // Undo snapshots: every barcode setting (angle, pivot, subset, underline, 2-D options, data...),
    // the formula and a copy of every store, empty entries kept at their place. Throws std::bad_alloc
    // when a store cannot be copied.
    CBarcodeWithDataSource(const CBarcodeWithDataSource& other);
    ~CBarcodeWithDataSource() override = default;

    // Rebuilds the stores from the formula: per placeholder, in text order, a clone of the store of the
    // first selected binding with exactly that name, or an empty entry when there is none, it has no
    // store, or its store holds binary values (logged as a warning).
    void GetMPfromFormula(const std::vector<ColumnBinding>& bindings);
    // Sets m_data and m_text to record N's data; placeholders without a value give empty text.
    void SetRecordData(int record);

    // Record N through each back end: the data of the record, then the barcode's own drawing entry. The
    // options are the user's again afterwards, whatever the builder replaced. A value too long for a
    // linear symbol draws nothing and leaves the reason in m_buildFailure (RefuseOverlongLinearData).
    void DrawRecordOnGraphicsContext(wxGraphicsContext* gc, double cellX, double cellY, int record);
    void DrawRecordForOutput(wxGraphicsContext* gc, double cellX, double cellY, int record);
    void DrawRecordToPdf(PdfDocument* pdf, double cellX, double cellY, int record);

    wxString m_formula; // literal text with column names in square brackets
    DataBoundStores m_pools;
};

// A default barcode at the position with an empty formula, owning the given stores.
std::unique_ptr<CBarcodeWithDataSource> MakeBarcodeWithDataSource(const LabelPoint& position,
                                                                  DataBoundStores pools);
