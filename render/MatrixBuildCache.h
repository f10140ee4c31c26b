#pragma once

// The symbols a barcode built most recently, so that a sheet whose cells show different records, painted
// again, builds none of them again.

#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "render/MatrixSymbolBuild.h"

class MatrixBuildCache
{
  public:
    // Enough for every cell of a sheet of small labels; the byte bound holds a few dozen of the largest
    // symbols (a QR Code of version 40 with its blocks is about 100 KB).
    static constexpr size_t MaxBuilds = 512;
    static constexpr size_t MaxBytes = 8u << 20;

    // The kept build of exactly this key, now the most recently used; null when none is kept.
    std::shared_ptr<const MatrixSymbolBuild> Find(const MatrixBuildKey& key);
    // Keeps a build as the most recently used, in place of one of the same key; the least recently used
    // builds go while more than MaxBuilds or MaxBytes are kept. A build larger than MaxBytes is not kept.
    void Keep(std::shared_ptr<const MatrixSymbolBuild> build);

    size_t Count() const;
    size_t Bytes() const;

  private:
    using Recent = std::list<std::shared_ptr<const MatrixSymbolBuild>>;

    void Forget(Recent::iterator entry);

    // A barcode and its undo copies share one cache, and the PDF export draws on its own thread.
    mutable std::mutex m_mutex;
    Recent m_recent; // most recently used first
    std::unordered_map<MatrixBuildKey, Recent::iterator, MatrixBuildKeyHash> m_index;
    size_t m_bytes = 0;
};
