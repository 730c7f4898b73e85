// Live behaviours and their per-frame callbacks.
//
// The live list keeps enabling order, which is the update order. Behaviours that stop
// being live leave a hole that is closed before the next pass, so a callback may enable,
// disable or destroy anything (itself included) while a pass walks the list; behaviours
// that become live during a pass wait for the next one.
#include "engine/behaviour_registry.h"

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/scene_store.h"

namespace engine {

namespace {

std::vector<Behaviour*> gLive;
bool gHasHoles = false;
std::vector<Ref<Behaviour>> gPendingStart;
int gHoldDepth = 0;
std::vector<Ref<GameObject>> gHeld;

}  // namespace

void BehaviourRegistry::Wake(Behaviour& behaviour) {
  if (behaviour.isDestroyed()) return;
  Ref<Behaviour> alive(&behaviour);
  if (!behaviour.awoken_) {
    behaviour.awoken_ = true;
    behaviour.Awake();
    if (!alive || !behaviour.gameObject()->activeInHierarchy()) return;
  }
  if (behaviour.enabled_ && !behaviour.live_) Enable(behaviour);
}

void BehaviourRegistry::Enable(Behaviour& behaviour) {
  if (behaviour.live_) return;
  behaviour.live_ = true;
  behaviour.updateIndex_ = static_cast<std::uint32_t>(gLive.size());
  gLive.push_back(&behaviour);
  if (!behaviour.started_ && !behaviour.startPending_) {
    behaviour.startPending_ = true;
    gPendingStart.emplace_back(&behaviour);
  }
  behaviour.OnEnable();
}

void BehaviourRegistry::Disable(Behaviour& behaviour) {
  if (!behaviour.live_) return;
  Forget(behaviour);
  behaviour.OnDisable();
}

void BehaviourRegistry::Forget(Behaviour& behaviour) {
  if (!behaviour.live_) return;
  behaviour.live_ = false;
  gLive[behaviour.updateIndex_] = nullptr;
  gHasHoles = true;
}

void BehaviourRegistry::WakeObject(GameObject& object) {
  if (gHoldDepth > 0) {
    gHeld.emplace_back(&object);
    return;
  }
  Ref<GameObject> alive(&object);
  // Callbacks may add components; those wake in AddComponent, and the index walk
  // reaches them too (waking twice does nothing).
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    if (!alive || !object.activeInHierarchy()) return;
    if (auto* behaviour = dynamic_cast<Behaviour*>(object.GetComponentAt(i))) Wake(*behaviour);
  }
}

void BehaviourRegistry::BeginHold() { ++gHoldDepth; }

void BehaviourRegistry::EndHold() {
  if (--gHoldDepth > 0) return;
  std::vector<Ref<GameObject>> held;
  held.swap(gHeld);
  for (const Ref<GameObject>& ref : held) {
    if (GameObject* object = ref.get(); object != nullptr && object->activeInHierarchy()) WakeObject(*object);
  }
}

bool BehaviourRegistry::holding() { return gHoldDepth > 0; }

namespace {

void CloseHoles() {
  if (!gHasHoles) return;
  std::size_t out = 0;
  for (Behaviour* behaviour : gLive) {
    if (behaviour == nullptr) continue;
    gLive[out] = behaviour;
    BehaviourRegistry::SetIndex(*behaviour, static_cast<std::uint32_t>(out));
    ++out;
  }
  gLive.resize(out);
  gHasHoles = false;
}

template <class Call>
void Pass(Call call) {
  CloseHoles();
  const std::size_t count = gLive.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = gLive[i];
    if (behaviour != nullptr && BehaviourRegistry::Started(*behaviour)) call(*behaviour);
  }
}

}  // namespace

void BehaviourRegistry::SetIndex(Behaviour& behaviour, std::uint32_t index) { behaviour.updateIndex_ = index; }
bool BehaviourRegistry::Started(const Behaviour& behaviour) { return behaviour.started_; }

void BehaviourRegistry::RunStarts() {
  // Starts may enable more behaviours; they start in this same pass.
  for (std::size_t i = 0; i < gPendingStart.size(); ++i) {
    Behaviour* behaviour = gPendingStart[i].get();
    if (behaviour == nullptr) continue;
    behaviour->startPending_ = false;
    if (behaviour->started_ || !behaviour->live_) continue;
    behaviour->started_ = true;
    behaviour->Start();
  }
  gPendingStart.clear();
}

void BehaviourRegistry::RunFixedUpdate() {
  Pass([](Behaviour& behaviour) { behaviour.FixedUpdate(); });
}
void BehaviourRegistry::RunUpdate() {
  Pass([](Behaviour& behaviour) { behaviour.Update(); });
}
void BehaviourRegistry::RunLateUpdate() {
  Pass([](Behaviour& behaviour) { behaviour.LateUpdate(); });
}

void BehaviourRegistry::Broadcast(void (*message)(Behaviour&, bool), bool argument) {
  std::vector<GameObject*> objects;
  SceneStore::CollectGameObjects(objects, false);
  std::vector<Ref<Behaviour>> targets;
  for (GameObject* object : objects) {
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(object->GetComponentAt(i))) targets.emplace_back(behaviour);
    }
  }
  for (const Ref<Behaviour>& target : targets) {
    if (Behaviour* behaviour = target.get()) message(*behaviour, argument);
  }
}

std::size_t BehaviourRegistry::liveCount() {
  std::size_t count = 0;
  for (Behaviour* behaviour : gLive) count += behaviour != nullptr ? 1 : 0;
  return count;
}

void BehaviourRegistry::Clear() {
  for (Behaviour* behaviour : gLive) {
    if (behaviour != nullptr) behaviour->live_ = false;
  }
  gLive.clear();
  gHasHoles = false;
  gPendingStart.clear();
  gHeld.clear();
  gHoldDepth = 0;
}

}  // namespace engine
