#pragma once

#include <memory>

#include "data/bound/DataBoundStores.h"
#include "objects/CTruetypeFont.h"

// A text that shows, for record N, record N's values of its own column stores one after another.
class CTTFWithDatasource : public CTruetypeFont
{
  public:
    CTTFWithDatasource(const LabelPoint& position, const wxString& face, float pointSize,
                       DataBoundStores pools);
    // Undo snapshots: everything the text object keeps, the formula, and a copy of every store (empty
    // entries stay empty at their place). Throws std::bad_alloc when a store cannot be copied.
    CTTFWithDatasource(const CTTFWithDatasource& other);
    ~CTTFWithDatasource() override = default;

    // Sets the text to record N's values, joined without separator; stores without a value add nothing.
    void SetRecordText(int record);
    // Print and image output: sets record N's text and draws it with DrawOnDC.
    void DrawRecord(wxGraphicsContext* gc, double originX, double originY, int record, double width,
                    bool rotate);

    wxString m_formula; // "[" + column name + "]" of the field the text was placed from
    DataBoundStores m_pools;
};

// A data-bound text at the position in the default face at 12 points, with empty text and formula,
// owning the given stores.
std::unique_ptr<CTTFWithDatasource> MakeTTFWithDatasource(const LabelPoint& position, DataBoundStores pools);
