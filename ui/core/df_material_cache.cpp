#include "ui/core/df_material_cache.h"

#include <string>

#include "engine/debug.h"
#include "engine/static_reset.h"

std::vector<dfMaterialCache::Entry>& dfMaterialCache::Caches() {
  // Never freed: copies must not be destroyed after the object table at exit.
  // A player's teardown clears it, so no copy outlives the run that made it.
  static auto* caches = (engine::StaticReset::Register(&dfMaterialCache::Clear), new std::vector<Entry>());
  return *caches;
}

engine::Material* dfMaterialCache::Lookup(engine::Material* baseMaterial) {
  if (baseMaterial == nullptr || baseMaterial->isDestroyed()) {
    engine::Debug::LogError("dfMaterialCache: cannot look up a null material");
    return nullptr;
  }
  auto& caches = Caches();
  for (Entry& entry : caches) {
    if (entry.key.get() == baseMaterial) return entry.cache->Obtain();
  }
  // A base material that is gone can never be looked up again: drop its copies now, so
  // atlases that make a new material on every load do not pile up caches.
  for (std::size_t i = caches.size(); i-- > 0;) {
    if (caches[i].key) continue;
    caches[i].cache->Clear();
    caches.erase(caches.begin() + static_cast<std::ptrdiff_t>(i));
  }
  caches.push_back(Entry{engine::Ref<engine::Material>(baseMaterial), std::make_unique<Cache>(baseMaterial)});
  return caches.back().cache->Obtain();
}

void dfMaterialCache::Reset() {
  for (Entry& entry : Caches()) entry.cache->Reset();
}

void dfMaterialCache::Clear() {
  auto& caches = Caches();
  for (Entry& entry : caches) entry.cache->Clear();
  caches.clear();
}

dfMaterialCache::Cache::Cache(engine::Material* baseMaterial) : baseMaterial_(baseMaterial) { copies_.reserve(9); }

engine::Material* dfMaterialCache::Cache::Obtain() {
  const int index = nextIndex_++;
  if (index == 0) return baseMaterial_.get();
  if (index <= static_cast<int>(copies_.size())) return copies_[static_cast<std::size_t>(index - 1)].get();
  engine::Material* base = baseMaterial_.get();
  if (base == nullptr) return nullptr;
  auto copy = std::make_unique<engine::Material>(*base);
  copy->set_name(base->name() + " (Copy " + std::to_string(nextIndex_) + ")");
  copies_.push_back(std::move(copy));
  return copies_.back().get();
}

void dfMaterialCache::Cache::Clear() {
  nextIndex_ = 0;
  for (auto& copy : copies_) {
    if (!copy->isDestroyed()) engine::Object::DestroyImmediate(copy.get());
  }
  copies_.clear();
}
