#pragma once
// dfTempArray<T>: scratch arrays of an exact length for engine calls that take whole
// arrays (a sub-mesh's indices, a renderer's materials). The arrays stay in a cache, most
// recently used first, and the same length hands out the same array again with whatever
// its last user left: fill it completely, and keep it only for the call it serves.
#include <list>
#include <mutex>
#include <vector>

#include "engine/static_reset.h"
#include "ui/core/df_exceptions.h"

template <class T>
class dfTempArray {
 public:
  static constexpr int kDefaultMaxCacheSize = 128;

  // An array of exactly `length` entries; valid until the next Obtain of this type that
  // evicts it (at most maxCacheSize - 1 other lengths later).
  static std::vector<T>& Obtain(int length, int maxCacheSize = kDefaultMaxCacheSize) {
    Cache& cache = GetCache();
    std::lock_guard lock(cache.mutex);
    if (length < 0) throw ArgumentOutOfRangeException("length");
    for (auto it = cache.arrays.begin(); it != cache.arrays.end(); ++it) {
      if (static_cast<int>(it->size()) == length) {
        if (it != cache.arrays.begin()) cache.arrays.splice(cache.arrays.begin(), cache.arrays, it);
        return cache.arrays.front();
      }
    }
    if (static_cast<int>(cache.arrays.size()) >= maxCacheSize) cache.arrays.pop_back();
    cache.arrays.emplace_front(static_cast<std::size_t>(length));
    return cache.arrays.front();
  }

  static void Clear() { GetCache().arrays.clear(); }

  // Lengths of the cached arrays, most recently used first (diagnostics and tests).
  static std::vector<int> CachedLengths() {
    std::vector<int> lengths;
    for (const auto& array : GetCache().arrays) lengths.push_back(static_cast<int>(array.size()));
    return lengths;
  }

 private:
  struct Cache {
    std::mutex mutex;
    // A list, so handing an array out never moves the others.
    std::list<std::vector<T>> arrays;
  };
  static Cache& GetCache() {
    // Emptied by a player's teardown.
    static auto* cache = (engine::StaticReset::Register(&dfTempArray::Clear), new Cache());
    return *cache;
  }
};
