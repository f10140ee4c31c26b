/*
 * Binary values are kept as raw bytes and read back as Base64 text; a clone shares the source's
 * buffer and offsets until either one writes.
 */
#include "data/stores/CBlobMemoryPool.h"

#include <wx/base64.h>

std::unique_ptr<CMemoryPool> CBlobMemoryPool::Clone() const
{
    return std::make_unique<CBlobMemoryPool>(*this);
}

wxArrayString CBlobMemoryPool::GetStrings(std::uint64_t start, std::uint64_t count) const
{
    wxArrayString values;
    ForEachValue(start, count, [&values](const unsigned char* bytes, std::uint64_t length) {
        values.Add(wxBase64Encode(bytes, static_cast<size_t>(length)));
    });
    return values;
}
