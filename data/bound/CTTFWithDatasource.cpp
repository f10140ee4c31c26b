/*
 * Gives data-bound text objects their per-record text: the copy constructor duplicates the stores
 * with CopyStores, SetRecordText joins each store's value for a record into m_text, and DrawRecord
 * sets that text before DrawOnDC draws it.
 */
#include "data/bound/CTTFWithDatasource.h"

#include "objects/SharedConstants.h"

CTTFWithDatasource::CTTFWithDatasource(const LabelPoint& position, const wxString& face, float pointSize,
                                       DataBoundStores pools)
    : CTruetypeFont(position, face, pointSize, wxString()), m_pools(std::move(pools))
{
}

CTTFWithDatasource::CTTFWithDatasource(const CTTFWithDatasource& other)
    : CTruetypeFont(other), m_formula(other.m_formula), m_pools(CopyStores(other.m_pools))
{
}

void CTTFWithDatasource::SetRecordText(int record)
{
    // Cleared first because values are appended; otherwise the previous record's text would remain
    // in front.
    m_text.clear();
    for (const auto& store : m_pools)
        m_text += RecordValue(store, record);
}

void CTTFWithDatasource::DrawRecord(wxGraphicsContext* gc, double originX, double originY, int record,
                                    double width, bool rotate)
{
    SetRecordText(record);
    DrawOnDC(gc, originX, originY, width, rotate);
}

std::unique_ptr<CTTFWithDatasource> MakeTTFWithDatasource(const LabelPoint& position, DataBoundStores pools)
{
    return std::make_unique<CTTFWithDatasource>(position, DefaultFaceName, 12.0f, std::move(pools));
}
