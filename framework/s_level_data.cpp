/*
 * Looks up a level's house variants by index or at random, giving null for an empty list, a bad
 * index or a destroyed prefab.
 */
#include "framework/s_level_data.h"

#include "engine/random.h"

engine::Object* SLevelData::GetVariant(int index) const {
  if (_variants.empty() || index < 0 || index >= static_cast<int>(_variants.size())) return nullptr;
  return _variants[static_cast<std::size_t>(index)].get();
}

engine::Object* SLevelData::GetRandomVariant() const {
  if (_variants.empty()) return nullptr;
  return _variants[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_variants.size())))].get();
}
