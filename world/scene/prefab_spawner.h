#pragma once
// Clones a prefab (a live template object) at a spawn point plus an offset in world
// axes, with the spawn point's rotation. The spawn point is the component's own
// transform until one is set; a derived class prepares point and offset in Initialize.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/transform.h"

class PrefabSpawner : public engine::Behaviour {
 public:
  // The start-up step runs once, when the component starts.
  void Start() override { Initialize(); }
  // Nothing here; derived classes prepare the spawn point and offset.
  virtual void Initialize() {}
  // The clone, or null without a prefab.
  engine::GameObject* Spawn();

  void set_Prefab(engine::GameObject* prefab) { prefab_ = prefab; }
  // The spawn point; the own transform is stored in it first when none is set (or the
  // one set has gone).
  engine::Transform* get_SpawnPoint();
  void set_SpawnPoint(engine::Transform* point) { spawnPoint_ = point; }
  engine::Vector3 get_Offset() const { return offset_; }
  void set_Offset(const engine::Vector3& offset) { offset_ = offset; }

 private:
  engine::Ref<engine::GameObject> prefab_;
  engine::Ref<engine::Transform> spawnPoint_;
  engine::Vector3 offset_{0.0f, 0.0f, 0.0f};
};
