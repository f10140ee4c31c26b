/*
 * A barcode whose data is a formula with placeholders, filled for each record from column stores
 * of its own. GetMPfromFormula builds the stores from the bound columns, SetRecordData fills the
 * formula for one record, and each DrawRecord method sets that record's data, refuses data too
 * long for a linear code, then draws. Options the builder changes for a record are put back once
 * it is drawn.
 */
#include "data/bound/CBarcodeWithDataSource.h"

#include <wx/log.h>

#include "data/bound/FormulaFields.h"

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
    // The stores follow the placeholders one for one, in the order FindPlaceholders gives them,
    // with a null store where no column matches, so store k answers placeholder k. For example, a
    // formula with two placeholders, where only the second names a selected column, gives {null,
    // its store}.
    m_pools.clear();
    for (const FormulaPlaceholder& placeholder : FindPlaceholders(m_formula)) {
        const ColumnBinding* match = nullptr;
        // Only selected columns count, and the first of a repeated name wins.
        for (const ColumnBinding& binding : bindings)
            if (!match && binding.bSelected && binding.strColumnName == placeholder.name)
                match = &binding;
        std::unique_ptr<CStringMemoryPool> store;
        if (match && match->pPool) {
            std::unique_ptr<CMemoryPool> clone = match->pPool->Clone();
            if (auto* text = dynamic_cast<CStringMemoryPool*>(clone.get())) {
                // Released before the reset, the clone has one owner; without it both pointers
                // would delete it.
                clone.release();
                store.reset(text);
            } else {
                wxLogWarning(wxT("Clone was not a CStringMemoryPool for token: [%s]"), placeholder.name);
            }
        }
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

namespace
{
// The options as the user set them, put back after each record's build: a builder that replaces an
// option (a level out of range, a size that cannot initialise a reader) must not carry its choice into
// the next record, which is built from its own data alone.
class UserOptions
{
  public:
    explicit UserOptions(CBarcode& barcode)
        : m_barcode(barcode), m_option1(barcode.m_option1), m_option2(barcode.m_option2),
          m_option3(barcode.m_option3), m_outputOptions(barcode.m_outputOptions), m_eci(barcode.m_eci),
          m_structAppIndex(barcode.m_structAppIndex), m_structAppCount(barcode.m_structAppCount)
    {
    }
    ~UserOptions()
    {
        m_barcode.m_option1 = m_option1;
        m_barcode.m_option2 = m_option2;
        m_barcode.m_option3 = m_option3;
        m_barcode.m_outputOptions = m_outputOptions;
        m_barcode.m_eci = m_eci;
        m_barcode.m_structAppIndex = m_structAppIndex;
        m_barcode.m_structAppCount = m_structAppCount;
    }
    UserOptions(const UserOptions&) = delete;
    UserOptions& operator=(const UserOptions&) = delete;

  private:
    CBarcode& m_barcode;
    int m_option1, m_option2, m_option3, m_outputOptions, m_eci, m_structAppIndex, m_structAppCount;
};
} // namespace

void CBarcodeWithDataSource::DrawRecordOnGraphicsContext(wxGraphicsContext* gc, double cellX, double cellY,
                                                         int record)
{
    // Made before SetRecordData and the build, so it holds the options as the user set them.
    const UserOptions options(*this);
    SetRecordData(record);
    if (RefuseOverlongLinearData())
        return;
    DrawOnGraphicsContext(gc, cellX, cellY);
}

void CBarcodeWithDataSource::DrawRecordForOutput(wxGraphicsContext* gc, double cellX, double cellY,
                                                 int record)
{
    const UserOptions options(*this);
    SetRecordData(record);
    if (RefuseOverlongLinearData())
        return;
    DrawForOutput(gc, cellX, cellY);
}

void CBarcodeWithDataSource::DrawRecordToPdf(PdfDocument* pdf, double cellX, double cellY, int record)
{
    const UserOptions options(*this);
    SetRecordData(record);
    if (RefuseOverlongLinearData())
        return;
    DrawToPdf(pdf, cellX, cellY);
}

std::unique_ptr<CBarcodeWithDataSource> MakeBarcodeWithDataSource(const LabelPoint& position,
                                                                  DataBoundStores pools)
{
    return std::make_unique<CBarcodeWithDataSource>(position, std::move(pools));
}
