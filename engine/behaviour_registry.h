#pragma once
// The engine side of the behaviour callbacks: which behaviours are live (enabled on an
// active object), which still wait for Start, and the wake-up of newly active objects,
// which is held back while a scene or prefab is being built.
#include <cstdint>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Behaviour;
class GameObject;

class BehaviourRegistry {
 public:
  // Awake when it never woke, then OnEnable when it is enabled. The object must be
  // active in the hierarchy.
  static void Wake(Behaviour& behaviour);
  static void Enable(Behaviour& behaviour);
  static void Disable(Behaviour& behaviour);
  // Drops a behaviour that is going away without callbacks.
  static void Forget(Behaviour& behaviour);

  // Wakes the behaviours of an object that became active, or remembers the object
  // while wake-up is held back.
  static void WakeObject(GameObject& object);

  // Holds wake-up back until the matching End; nested holds release at the outermost.
  static void BeginHold();
  static void EndHold();
  static bool holding();

  // Lists or unlists a live behaviour in the Update and LateUpdate passes after its
  // membership flags changed.
  static void RefreshPasses(Behaviour& behaviour);
  // Puts the behaviours of `object` that follow its transform back into the Update pass.
  static void JoinFollowers(GameObject& object);
  // Behaviours listed in each pass (tests and diagnostics).
  static std::size_t fixedUpdatePassCount();
  static std::size_t updatePassCount();
  static std::size_t lateUpdatePassCount();

  static void RunStarts();
  static void RunFixedUpdate();
  static void RunUpdate();
  static void RunLateUpdate();
  // Calls `message` (the callback `name`) on every behaviour of every active object in
  // the loaded scenes. Allocates nothing once warm.
  static void Broadcast(void (*message)(Behaviour&, bool), bool argument, const char* name);

  // Runs one callback of `behaviour` as the engine's boundary: an exception is logged
  // with the object's name (if it still lives) and goes no further.
  template <class F>
  static void Call(const Ref<Behaviour>& behaviour, const char* name, F&& callback) noexcept {
    try {
      callback();
    } catch (...) {
      ReportException(behaviour.get(), name);
    }
  }
  // Logs the exception being handled as one that left `name` of `behaviour` (null
  // when the callback destroyed it).
  static void ReportException(const Behaviour* behaviour, const char* name) noexcept;
  // Calls OnGUI on every enabled behaviour of every active object in the loaded scenes.
  static void RunGUI();

  static std::size_t liveCount();
  static void SetIndex(Behaviour& behaviour, std::uint32_t index);
  static bool Started(const Behaviour& behaviour);
  static void Clear();
};

// Scoped BeginHold / EndHold.
class WakeHold {
 public:
  WakeHold() { BehaviourRegistry::BeginHold(); }
  ~WakeHold() { BehaviourRegistry::EndHold(); }
  WakeHold(const WakeHold&) = delete;
  WakeHold& operator=(const WakeHold&) = delete;
};

}  // namespace engine
