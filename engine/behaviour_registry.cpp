// Live behaviours and their per-frame callbacks.
//
// The live list keeps enabling order, which is the update order. Behaviours that stop
// being live leave a hole that is closed before the next pass, so a callback may enable,
// disable or destroy anything (itself included) while a pass walks the list; behaviours
// that become live during a pass wait for the next one.
//
// FixedUpdate, Update and LateUpdate walk lists of their own, holding only the
// behaviours in that pass, sorted by the order they became live. A behaviour may join or leave at any time:
// joining during the pass before its turn puts it in that pass, joining after it waits
// for the next frame, as the single list behaves. A behaviour is in a pass only when a
// class between Behaviour and its own type declares that callback.
//
// Every callback is an engine boundary: an exception that leaves it is logged with the
// object's name and the frame goes on.
#include "engine/behaviour_registry.h"

#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/behaviour.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/scene_store.h"

namespace engine {

namespace {

std::vector<Behaviour*> gLive;
bool gHasHoles = false;
// The order given to the next behaviour that becomes live.
std::uint64_t gNextOrder = 1;

// One callback pass: entries sorted by the order their behaviours became live. An
// entry's key is that order shifted up one bit, its low bit set while the behaviour may
// be called (listed and started), so the loop reads per behaviour only its entry and
// then the vtable pointer; the behaviour's own flags sit on other cache lines. A left
// behaviour leaves a hole (null, bit clear) that keeps its order until the list is
// compacted outside the pass.
class PassList {
 public:
  struct Entry {
    std::uint64_t key;
    Behaviour* behaviour;
  };
  static constexpr std::uint64_t kCallable = 1;
  static std::uint64_t KeyOf(std::uint64_t order) { return order << 1; }

  void Join(std::uint64_t order, Behaviour* behaviour) {
    const std::uint64_t key = KeyOf(order) | (BehaviourRegistry::Started(*behaviour) ? kCallable : 0);
    auto it = Find(order);
    if (it != entries_.end() && (it->key >> 1) == order) {
      *it = Entry{key, behaviour};
      return;
    }
    const auto index = static_cast<std::size_t>(it - entries_.begin());
    entries_.insert(it, Entry{key, behaviour});
    // The entry the pass is calling moved one place up, and the loop's copy of the
    // list's place and length is stale.
    if (running_ && index <= cursor_) ++cursor_;
    ++layoutChanges_;
  }

  void Leave(std::uint64_t order) {
    auto it = Find(order);
    if (it == entries_.end() || (it->key >> 1) != order) return;
    *it = Entry{KeyOf(order), nullptr};
    holes_ = true;
  }

  // The listed behaviour of `order` has run Start: from now on the pass calls it.
  void MarkStarted(std::uint64_t order) {
    auto it = Find(order);
    if (it != entries_.end() && (it->key >> 1) == order && it->behaviour != nullptr) it->key |= kCallable;
  }

  template <class Call>
  void Run(Call call, const char* name) {
    Compact();
    // Behaviours that become live during the pass wait for the next one.
    const std::uint64_t limit = KeyOf(gNextOrder);
    struct Running {
      PassList& list;
      ~Running() { list.running_ = false; }
    } guard{*this};
    running_ = true;
    // The walk keeps the list's place and length in registers; a callback that inserts
    // an entry (a join) counts a layout change, after which they are read again. A
    // hole (a leave) moves nothing.
    const Entry* entries = entries_.data();
    std::size_t size = entries_.size();
    std::uint32_t seen = layoutChanges_;
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint64_t key = entries[i].key;
      if (key >= limit) break;
      if ((key & kCallable) == 0) continue;
      Behaviour* const behaviour = entries[i].behaviour;
      cursor_ = i;
      try {
        call(*behaviour);
      } catch (...) {
        // A behaviour that destroyed itself before throwing has left its entry.
        BehaviourRegistry::ReportException(
            cursor_ < entries_.size() && entries_[cursor_].behaviour == behaviour ? behaviour : nullptr, name);
      }
      if (layoutChanges_ != seen) [[unlikely]] {
        seen = layoutChanges_;
        entries = entries_.data();
        size = entries_.size();
        i = cursor_;
      }
    }
  }

  std::size_t count() const {
    std::size_t n = 0;
    for (const Entry& entry : entries_) n += entry.behaviour != nullptr ? 1 : 0;
    return n;
  }

  void Clear() {
    entries_.clear();
    holes_ = false;
    ++layoutChanges_;
  }

 private:
  std::vector<Entry>::iterator Find(std::uint64_t order) {
    const std::uint64_t key = KeyOf(order);
    // Joins are mostly of the newest behaviours: try the end first.
    if (entries_.empty() || entries_.back().key < key) return entries_.end();
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const Entry& entry, std::uint64_t wanted) { return entry.key < wanted; });
  }

  void Compact() {
    if (!holes_ || running_) return;
    std::erase_if(entries_, [](const Entry& entry) { return entry.behaviour == nullptr; });
    holes_ = false;
  }

  std::vector<Entry> entries_;
  bool holes_ = false;
  bool running_ = false;
  std::size_t cursor_ = 0;
  std::uint32_t layoutChanges_ = 0;
};

PassList gFixedUpdatePass;
PassList gUpdatePass;
PassList gLateUpdatePass;
std::vector<Ref<Behaviour>> gPendingStart;
int gHoldDepth = 0;
std::vector<Ref<GameObject>> gHeld;
// Broadcast targets, one list per nesting level, reused so a broadcast allocates
// nothing once warm.
std::vector<std::vector<Ref<Behaviour>>> gBroadcastLists;
std::size_t gBroadcastDepth = 0;

// Whether the class that declares the callback is below Behaviour (unknown counts as
// declared).
bool Declared(const std::type_info* declaredBy) { return declaredBy == nullptr || *declaredBy != typeid(Behaviour); }

}  // namespace

void BehaviourRegistry::ReportException(const Behaviour* behaviour, const char* callback) noexcept {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& error) {
    what = error.what();
  } catch (...) {
  }
  const std::string owner = behaviour != nullptr ? "'" + behaviour->name() + "'" : "a destroyed object";
  Debug::LogError(std::string("Exception in ") + callback + " of " + owner + ": " + what);
}

void BehaviourRegistry::Wake(Behaviour& behaviour) {
  if (behaviour.isDestroyed()) return;
  Ref<Behaviour> alive(&behaviour);
  if (!behaviour.awoken_) {
    behaviour.awoken_ = true;
    Call(alive, "Awake", [&behaviour] { behaviour.Awake(); });
    if (!alive || !behaviour.gameObject()->activeInHierarchy()) return;
  }
  if (behaviour.enabled_ && !behaviour.live_) Enable(behaviour);
}

void BehaviourRegistry::Enable(Behaviour& behaviour) {
  if (behaviour.live_) return;
  behaviour.live_ = true;
  behaviour.updateIndex_ = static_cast<std::uint32_t>(gLive.size());
  gLive.push_back(&behaviour);
  behaviour.passOrder_ = gNextOrder++;
  RefreshPasses(behaviour);
  if (!behaviour.started_ && !behaviour.startPending_) {
    behaviour.startPending_ = true;
    gPendingStart.emplace_back(&behaviour);
  }
  Call(Ref<Behaviour>(&behaviour), "OnEnable", [&behaviour] { behaviour.OnEnable(); });
}

void BehaviourRegistry::Disable(Behaviour& behaviour) {
  if (!behaviour.live_) return;
  Forget(behaviour);
  Call(Ref<Behaviour>(&behaviour), "OnDisable", [&behaviour] { behaviour.OnDisable(); });
}

void BehaviourRegistry::Forget(Behaviour& behaviour) {
  if (!behaviour.live_) return;
  behaviour.live_ = false;
  gLive[behaviour.updateIndex_] = nullptr;
  gHasHoles = true;
  RefreshPasses(behaviour);
}

namespace {

void Relist(PassList& list, bool wanted, bool& listed, Behaviour& behaviour, std::uint64_t order) {
  if (wanted == listed) return;
  listed = wanted;
  if (wanted) {
    list.Join(order, &behaviour);
  } else {
    list.Leave(order);
  }
}

}  // namespace

void BehaviourRegistry::RefreshPasses(Behaviour& behaviour) {
  Relist(gFixedUpdatePass, behaviour.live_ && behaviour.fixedUpdateDeclared_, behaviour.listedFixedUpdate_, behaviour,
         behaviour.passOrder_);
  Relist(gUpdatePass, behaviour.live_ && behaviour.inUpdatePass_ && Declared(behaviour.updateDeclaredBy_),
         behaviour.listedUpdate_, behaviour, behaviour.passOrder_);
  Relist(gLateUpdatePass,
         behaviour.live_ && behaviour.inLateUpdatePass_ && Declared(behaviour.lateUpdateDeclaredBy_),
         behaviour.listedLateUpdate_, behaviour, behaviour.passOrder_);
}

void BehaviourRegistry::JoinFollowers(GameObject& object) {
  for (const auto& component : object.components_) {
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (behaviour != nullptr && behaviour->followsTransform_) behaviour->SetInUpdatePass(true);
  }
}

std::size_t BehaviourRegistry::fixedUpdatePassCount() { return gFixedUpdatePass.count(); }
std::size_t BehaviourRegistry::updatePassCount() { return gUpdatePass.count(); }
std::size_t BehaviourRegistry::lateUpdatePassCount() { return gLateUpdatePass.count(); }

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
void Pass(Call call, const char* name) {
  CloseHoles();
  const std::size_t count = gLive.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = gLive[i];
    if (behaviour == nullptr || !BehaviourRegistry::Started(*behaviour)) continue;
    try {
      call(*behaviour);
    } catch (...) {
      BehaviourRegistry::ReportException(gLive[i] == behaviour ? behaviour : nullptr, name);
    }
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
    // The passes it is listed in call it from now on.
    if (behaviour->listedFixedUpdate_) gFixedUpdatePass.MarkStarted(behaviour->passOrder_);
    if (behaviour->listedUpdate_) gUpdatePass.MarkStarted(behaviour->passOrder_);
    if (behaviour->listedLateUpdate_) gLateUpdatePass.MarkStarted(behaviour->passOrder_);
    Call(gPendingStart[i], "Start", [behaviour] { behaviour->Start(); });
  }
  gPendingStart.clear();
}

// The passes' loop reads the entry and the vtable pointer only, which keeps its speed
// off its placement: a walk that also read each behaviour's started flag measured from
// 1.2 to 2.8 times a loop of plain virtual calls as the same machine code moved.
void BehaviourRegistry::RunFixedUpdate() {
  gFixedUpdatePass.Run([](Behaviour& behaviour) { behaviour.FixedUpdate(); }, "FixedUpdate");
}
void BehaviourRegistry::RunUpdate() {
  gUpdatePass.Run([](Behaviour& behaviour) { behaviour.Update(); }, "Update");
}
void BehaviourRegistry::RunLateUpdate() {
  gLateUpdatePass.Run([](Behaviour& behaviour) { behaviour.LateUpdate(); }, "LateUpdate");
}
void BehaviourRegistry::RunGUI() {
  Pass([](Behaviour& behaviour) { behaviour.OnGUI(); }, "OnGUI");
}

void BehaviourRegistry::Broadcast(void (*message)(Behaviour&, bool), bool argument, const char* name) {
  if (gBroadcastDepth == gBroadcastLists.size()) gBroadcastLists.emplace_back();
  std::vector<Ref<Behaviour>>& targets = gBroadcastLists[gBroadcastDepth];
  ++gBroadcastDepth;
  // Gathered first: a message may add, remove or destroy objects.
  detail::ForEachLoadedGameObject(false, [&targets](GameObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(object.GetComponentAt(i))) targets.emplace_back(behaviour);
    }
    return false;
  });
  for (const Ref<Behaviour>& target : targets) {
    if (Behaviour* behaviour = target.get()) Call(target, name, [&] { message(*behaviour, argument); });
  }
  targets.clear();
  --gBroadcastDepth;
}

std::size_t BehaviourRegistry::liveCount() {
  std::size_t count = 0;
  for (Behaviour* behaviour : gLive) count += behaviour != nullptr ? 1 : 0;
  return count;
}

void BehaviourRegistry::Clear() {
  for (Behaviour* behaviour : gLive) {
    if (behaviour != nullptr) {
      behaviour->live_ = behaviour->listedUpdate_ = behaviour->listedLateUpdate_ = behaviour->listedFixedUpdate_ = false;
    }
  }
  gLive.clear();
  gFixedUpdatePass.Clear();
  gUpdatePass.Clear();
  gLateUpdatePass.Clear();
  gHasHoles = false;
  gPendingStart.clear();
  gHeld.clear();
  gHoldDepth = 0;
  gBroadcastLists.clear();
  gBroadcastDepth = 0;
}

}  // namespace engine
