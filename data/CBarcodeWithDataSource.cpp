/*
 * A barcode whose data comes from a formula with placeholders. GetMPfromFormula builds one store
 * per placeholder from the selected column bindings. SetRecordData fills the placeholders with one
 * record's values before each draw. Stores are matched to placeholders by position, so
 * GetMPfromFormula has to run again after the formula changes.
 */
#include "data/CBarcodeWithDataSource.h"

#include <wx/log.h>

#include "data/FormulaFields.h"

CBarcodeWithDataSource::CBarcodeWithDataSource(const LabelPoint& origin, DataBoundStores pools)
    : CBarcode(origin), m_pools(std::move(pools))
{
}

CBarcodeWithDataSource::CBarcodeWithDataSource(const CBarcodeWithDataSource& other)
    : CBarcode(other), m_formula(other.m_formula), m_pools(CopyStores(other.m_pools))
{
}

void CBarcodeWithDataSource::GetMPfromFormula(const std::vector<ColumnBinding>& bindings)
{
    m_pools.clear();
    for (const FormulaPlaceholder& placeholder : FindPlaceholders(m_formula)) {
        const ColumnBinding* match = nullptr;
        for (const ColumnBinding& binding : bindings)
            if (!match && binding.bSelected && binding.strColumnName == placeholder.name)
                match = &binding;
        std::unique_ptr<CStringMemoryPool> store;
        if (match && match->pPool) {
            std::unique_ptr<CMemoryPool> clone = match->pPool->Clone();
            // A clone that is not a string store is only logged, and the placeholder gets a null
            // store.
            if (auto* text = dynamic_cast<CStringMemoryPool*>(clone.get())) {
                clone.release();
                store.reset(text);
            } else {
                wxLogWarning(wxT("Clone was not a CStringMemoryPool for token: [%s]"), placeholder.name);
            }
        }
        // A null store is pushed for an unmatched placeholder or a failed clone, so m_pools stays
        // aligned index by index with the placeholders.
        m_pools.push_back(std::move(store));
    }
}

void CBarcodeWithDataSource::SetRecordData(int record)
{
    const std::vector<FormulaPlaceholder> placeholders = FindPlaceholders(m_formula);
    wxArrayString values;
    for (size_t k = 0; k < placeholders.size(); ++k)
        values.Add(k < m_pools.size() ? RecordValue(m_pools[k], record) : wxString());
    m_data = FillPlaceholders(m_formula, placeholders, values);
    m_text = m_data;
}

void CBarcodeWithDataSource::DrawRecordOnGraphicsContext(wxGraphicsContext* gc, double cellX, double cellY,
                                                         int record)
{
    SetRecordData(record);
    DrawOnGraphicsContext(gc, cellX, cellY);
}

void CBarcodeWithDataSource::DrawRecordForOutput(wxGraphicsContext* gc, double cellX, double cellY,
                                                 int record)
{
    SetRecordData(record);
    DrawForOutput(gc, cellX, cellY);
}

void CBarcodeWithDataSource::DrawRecordToPdf(PdfDocument* pdf, double cellX, double cellY, int record)
{
    SetRecordData(record);
    DrawToPdf(pdf, cellX, cellY);
}

std::unique_ptr<CBarcodeWithDataSource> MakeBarcodeWithDataSource(const LabelPoint& position,
                                                                  DataBoundStores pools)
{
    return std::make_unique<CBarcodeWithDataSource>(position, std::move(pools));
}
