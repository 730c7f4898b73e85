#pragma once
// Pre-made copies of effect prefabs, handed out in turn. When the scene starts the pool
// makes `counts[i]` inactive copies of `prefabs[i]`; a hand-out returns the next copy of
// that prefab, round and round, whether or not the last user is done with it. Copies
// are changed so they never destroy themselves: their particle tidiers only deactivate
// them and their light fades never remove them. Copies are keyed by the prefab's
// instance id. The static operations work on the pool that woke last.
#include <map>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class PrefabPool : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> prefabs;
  // Copies per prefab, by position; a missing or negative count makes no copies.
  std::vector<int> counts;
  bool hideInHierarchy = false;

  // The pool that woke last, or null.
  static PrefabPool* Instance();

  // The next copy of `prefab` (activated when asked), or null when it has no pool
  // (logged as an error) or its pool has no copies. These throw std::logic_error when
  // there is no pool at all.
  static engine::GameObject* Spawn(engine::GameObject* prefab, bool activate);
  // Adds `count` copies of `prefab` to the pool's copies of it; a null prefab adds none.
  static void Preload(engine::GameObject* prefab, int count);
  // Destroys every copy of `prefab`, in use or not, and forgets its pool.
  static void Unload(engine::GameObject* prefab);
  static bool IsReady();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void AddToPool(engine::GameObject* prefab, int count);
  engine::GameObject* NextCopy(engine::GameObject* prefab, bool activate);
  void RemoveFromPool(engine::GameObject* prefab);
  bool get_Ready() const { return ready_; }
  // The copies of a prefab, in creation order (empty when it has none).
  std::vector<engine::GameObject*> CopiesOf(const engine::GameObject* prefab) const;

 private:
  static PrefabPool& Required();

  bool ready_ = false;
  std::map<int, std::vector<engine::Ref<engine::GameObject>>> pools_;
  std::map<int, int> cursors_;
};
