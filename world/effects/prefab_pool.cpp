/*
 * Keeps lists of inactive prefab copies and hands them out in rotation, with no hand-back step.
 * Two maps share the prefab's instance id as key: one holds the copies, the other the index of the
 * next one to hand out, and their entries come and go together. The static calls forward to the
 * pool held in one program-wide reference, so a pool must have woken before they are used. Start
 * fills the listed prefabs, and Preload can add more later.
 */
#include "world/effects/prefab_pool.h"

#include <stdexcept>
#include <string>

#include "engine/debug.h"
#include "engine/object.h"
#include "engine/static_reset.h"
#include "world/effects/effects_names.h"
#include "world/effects/light_fade.h"
#include "world/effects/particle_auto_destruct.h"

namespace {
// Set by a pool's wake, cleared by its destruction and by a player's teardown.
engine::Ref<PrefabPool>& Current() {
  // A static inside a function is built on first use, so it is ready whatever order the program's
  // other statics are set up in.
  static engine::Ref<PrefabPool> current;
  return current;
}
void ForgetCurrent() { Current() = nullptr; }

std::string Describe(std::string_view lead, const engine::GameObject& prefab) {
  std::string text(lead);
  text += prefab.name();
  text += effects_names::kPoolIdentity;
  text += std::to_string(prefab.GetInstanceID());
  text += effects_names::kPoolEnd;
  return text;
}
}  // namespace

PrefabPool* PrefabPool::Instance() { return Current().get(); }

PrefabPool& PrefabPool::Required() {
  PrefabPool* pool = Instance();
  if (pool == nullptr) throw std::logic_error("PrefabPool: no pool in the scene");
  return *pool;
}

engine::GameObject* PrefabPool::Spawn(engine::GameObject* prefab, bool activate) {
  return Required().NextCopy(prefab, activate);
}
void PrefabPool::Preload(engine::GameObject* prefab, int count) { Required().AddToPool(prefab, count); }
void PrefabPool::Unload(engine::GameObject* prefab) { Required().RemoveFromPool(prefab); }
bool PrefabPool::IsReady() { return Required().ready_; }

void PrefabPool::Awake() {
  if (Instance() != nullptr) engine::Debug::LogWarning(effects_names::kPoolSecondInstance);
  Current() = this;
  engine::StaticReset::Register(&ForgetCurrent);
}

void PrefabPool::Start() {
  ready_ = false;
  for (std::size_t i = 0; i < prefabs.size(); ++i) {
    // With three prefabs and counts {5, 2}, the third is registered with no copies, so Spawn gives
    // null for it without logging an error.
    Preload(prefabs[i].get(), i < counts.size() ? counts[i] : 0);
  }
  ready_ = true;
}

void PrefabPool::OnDestroy() {
  // Only the current pool clears the reference, so an older pool going away does not drop the one
  // that replaced it.
  if (Instance() == this) Current() = nullptr;
}

void PrefabPool::AddToPool(engine::GameObject* prefab, int count) {
  if (prefab == nullptr) return;
  const int id = prefab->GetInstanceID();
  std::vector<engine::Ref<engine::GameObject>>& copies = pools_[id];
  // An existing cursor stays where it is, so topping up a pool does not restart its rotation.
  cursors_.try_emplace(id, 0);
  for (int n = 0; n < count; ++n) {
    engine::GameObject* copy = engine::Object::Instantiate(*prefab);
    copy->SetActive(false);
    // The copy has just been deactivated, so the search is told to take in inactive objects.
    for (ParticleAutoDestruct* tidier : copy->GetComponentsInChildren<ParticleAutoDestruct>(true)) {
      tidier->onlyDeactivate = true;
    }
    for (LightFade* fade : copy->GetComponentsInChildren<LightFade>(true)) fade->destroyAtEnd = false;
    copies.emplace_back(copy);
    if (hideInHierarchy) copy->set_hideFlags(engine::HideFlags::HideInHierarchy);
  }
}

engine::GameObject* PrefabPool::NextCopy(engine::GameObject* prefab, bool activate) {
  if (prefab == nullptr) return nullptr;
  const int id = prefab->GetInstanceID();
  const auto cursor = cursors_.find(id);
  if (cursor == cursors_.end()) {
    engine::Debug::LogError(Describe(effects_names::kPoolSpawnMissing, *prefab));
    return nullptr;
  }
  const std::vector<engine::Ref<engine::GameObject>>& copies = pools_[id];
  if (copies.empty()) return nullptr;
  const std::size_t i = static_cast<std::size_t>(cursor->second);
  // The cursor wraps after the last copy: with 3 copies the indexes run 0, 1, 2, 0. A copy
  // destroyed elsewhere keeps its turn and comes back as null.
  cursor->second = cursor->second + 1 >= static_cast<int>(copies.size()) ? 0 : cursor->second + 1;
  engine::GameObject* copy = copies[i].get();
  if (copy != nullptr && activate) copy->SetActive(true);
  return copy;
}

void PrefabPool::RemoveFromPool(engine::GameObject* prefab) {
  if (prefab == nullptr) return;
  const int id = prefab->GetInstanceID();
  const auto pool = pools_.find(id);
  if (pool == pools_.end()) {
    engine::Debug::LogWarning(Describe(effects_names::kPoolUnloadMissing, *prefab));
    return;
  }
  std::vector<engine::Ref<engine::GameObject>>& copies = pool->second;
  while (!copies.empty()) {
    engine::Object::Destroy(copies.back().get());
    copies.pop_back();
  }
  // Both entries must go: a cursor left behind would make NextCopy take the prefab for a pooled
  // one instead of logging the error.
  pools_.erase(pool);
  cursors_.erase(id);
}

std::vector<engine::GameObject*> PrefabPool::CopiesOf(const engine::GameObject* prefab) const {
  std::vector<engine::GameObject*> result;
  if (prefab == nullptr) return result;
  const auto pool = pools_.find(prefab->GetInstanceID());
  if (pool == pools_.end()) return result;
  // Destroyed copies are listed as null, so positions still follow creation order.
  for (const engine::Ref<engine::GameObject>& copy : pool->second) result.push_back(copy.get());
  return result;
}
