/*
 * Reads text values back from the store: each record's bytes are cut at their first zero byte and
 * decoded as UTF-8 into one string.
 */
#include "data/stores/CStringMemoryPool.h"

#include <cstring>

std::unique_ptr<CMemoryPool> CStringMemoryPool::Clone() const
{
    return std::make_unique<CStringMemoryPool>(*this);
}

wxArrayString CStringMemoryPool::GetStrings(std::uint64_t start, std::uint64_t count) const
{
    wxArrayString values;
    ForEachValue(start, count, [&values](const unsigned char* bytes, std::uint64_t length) {
        const char* text = reinterpret_cast<const char*>(bytes);
        // A value written without its zero byte ends where its length ends.
        const void* zero = std::memchr(text, 0, length);
        // The bytes a, b and zero (length 3) give size 2; a value without a zero keeps its whole
        // length.
        const size_t size = zero ? static_cast<const char*>(zero) - text : length;
        values.Add(wxString::FromUTF8(text, size));
    });
    return values;
}
