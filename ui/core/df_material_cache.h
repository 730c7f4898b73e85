#pragma once
// dfMaterialCache: per-frame copies of base materials. Within a frame each request for
// the same base material gets a different material (the base itself first, then copies);
// after Reset the same materials come back in the same order, so steady-state rendering
// creates no materials. Handed-out materials stay owned by the cache: change them for the
// current frame, never destroy them.
#include <memory>
#include <vector>

#include "engine/ref.h"
#include "engine/render/material.h"

class dfMaterialCache {
 public:
  // Null (with an error logged) for a null or destroyed base material.
  static engine::Material* Lookup(engine::Material* baseMaterial);
  // Every cache hands out from its first entry again.
  static void Reset();
  // Destroys every copy (never the base materials) and forgets every cache.
  static void Clear();

  class Cache {
   public:
    explicit Cache(engine::Material* baseMaterial);
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    engine::Material* Obtain();
    void Reset() { nextIndex_ = 0; }
    void Clear();

    engine::Material* baseMaterial() const { return baseMaterial_.get(); }
    // Materials handed out so far, the base included (tests).
    int instanceCount() const { return static_cast<int>(copies_.size()) + 1; }

   private:
    engine::Ref<engine::Material> baseMaterial_;
    std::vector<std::unique_ptr<engine::Material>> copies_;
    int nextIndex_ = 0;
  };

 private:
  struct Entry {
    engine::Ref<engine::Material> key;
    std::unique_ptr<Cache> cache;
  };
  static std::vector<Entry>& Caches();
};
