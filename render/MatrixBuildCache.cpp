/*
 * Keys a built symbol by everything its build reads, and keeps builds in a least-recently-used
 * list that a hash map indexes from key to list position. Find moves a hit to the front. Keep
 * drops any build of the same key, puts the new one at the front and evicts from the back until
 * both bounds hold. The list, the map and m_bytes (the sum of the kept builds' Bytes) change
 * together, and only under the mutex; Forget expects the caller to hold it.
 */
#include "render/MatrixBuildCache.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "objects/CBarcode.h"

// The id is read up to its first zero byte or the array's end, so an id that fills the array with
// no terminator stays bounded.
MatrixBuildKey MatrixBuildKey::Of(const CBarcode& barcode, MatrixSymbology symbology)
{
    return MatrixBuildKey{
        symbology,
        barcode.m_data,
        barcode.m_gs1Mode,
        barcode.m_option1,
        barcode.m_option2,
        barcode.m_option3,
        barcode.m_outputOptions,
        barcode.m_eci,
        barcode.m_structAppIndex,
        barcode.m_structAppCount,
        std::string(barcode.m_structAppId, strnlen(barcode.m_structAppId, sizeof barcode.m_structAppId))};
}

bool MatrixBuildKey::operator==(const MatrixBuildKey& other) const
{
    // The data string is compared last, after the cheaper fields.
    return symbology == other.symbology && gs1Mode == other.gs1Mode && option1 == other.option1 &&
           option2 == other.option2 && option3 == other.option3 && outputOptions == other.outputOptions &&
           eci == other.eci && structAppIndex == other.structAppIndex &&
           structAppCount == other.structAppCount && structAppId == other.structAppId && data == other.data;
}

size_t MatrixBuildKeyHash::operator()(const MatrixBuildKey& key) const
{
    // Keys of one barcode mostly differ in their data: the options only need to spread equal data apart.
    size_t hash = std::hash<std::wstring_view>()(std::wstring_view(key.data.wc_str(), key.data.length()));
    // Each field folds in as hash * 31 + value, wrapping on overflow; a negative field converts
    // modulo 2^N, e.g. -1 adds SIZE_MAX.
    for (const int value :
         {static_cast<int>(key.symbology), static_cast<int>(key.gs1Mode), key.option1, key.option2,
          key.option3, key.outputOptions, key.eci, key.structAppIndex, key.structAppCount})
        hash = hash * 31 + static_cast<size_t>(value);
    return hash ^ std::hash<std::string>()(key.structAppId);
}

size_t MatrixSymbolBuild::Bytes() const
{
    // A kept build is const, so this gives the same number when Keep adds it and Forget subtracts
    // it.
    return sizeof *this + (key.data.length() + errorText.length()) * sizeof(wchar_t) +
           key.structAppId.capacity() + modules.capacity() + matrixText.capacity() +
           blocks.capacity() * sizeof(ModuleBlock);
}

std::shared_ptr<const MatrixSymbolBuild> MatrixBuildCache::Find(const MatrixBuildKey& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return nullptr;
    // splice relinks the node without invalidating iterators, so the map's entry stays valid.
    m_recent.splice(m_recent.begin(), m_recent, found->second);
    return *found->second;
}

void MatrixBuildCache::Keep(std::shared_ptr<const MatrixSymbolBuild> build)
{
    // A build above MaxBytes would push out every other build and then itself.
    const size_t bytes = build->Bytes();
    if (bytes > MaxBytes)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_index.find(build->key);
    // emplace never overwrites an existing key, so the old entry must go first.
    if (found != m_index.end())
        Forget(found->second);
    m_recent.push_front(std::move(build));
    m_index.emplace(m_recent.front()->key, m_recent.begin());
    m_bytes += bytes;
    // The new build at the front survives, since it fits MaxBytes and MaxBuilds is above one.
    while (m_recent.size() > MaxBuilds || m_bytes > MaxBytes)
        Forget(std::prev(m_recent.end()));
}

void MatrixBuildCache::Forget(Recent::iterator entry)
{
    // The map is erased before the list: the key it erases by lives in the build, which the list
    // entry may hold last.
    m_bytes -= (*entry)->Bytes();
    m_index.erase((*entry)->key);
    m_recent.erase(entry);
}

size_t MatrixBuildCache::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_recent.size();
}

size_t MatrixBuildCache::Bytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}
