#pragma once
// A spawn spot of the level: places its stored prefab, or a given object, at its own
// position with its own rotation turned by a random amount per axis. The game manager
// groups spots by the object they stand for (get_Target), places with Place and removes
// spots after use (DestroySelf).
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"

class RandomPlacement : public engine::Behaviour {
 public:
  engine::GameObject* get_Target() const { return prefab_.get(); }
  void set_Target(engine::GameObject* prefab) { prefab_ = prefab; }

  // False when disabled; else whether there is something to place (the candidate, or
  // the stored prefab without one).
  bool CanPlace(const engine::GameObject* candidate) const;
  // The placed clone of the candidate (the stored prefab without one), or null.
  engine::GameObject* Spawn(engine::GameObject* candidate);
  bool Place(engine::GameObject* candidate) { return Spawn(candidate) != nullptr; }
  // Removes the spot's object once; later calls do nothing.
  void DestroySelf();

  // Scene data.
  void set_RotationRange(const engine::Vector3& degrees) { rotationRange_ = degrees; }
  void set_Disabled(bool value) { disabled_ = value; }
  void set_DestroyOnce(bool value) { destroyOnce_ = value; }

 private:
  engine::Ref<engine::GameObject> prefab_;
  bool destroyOnce_ = true;
  engine::Vector3 rotationRange_{0.0f, 0.0f, 0.0f};
  bool disabled_ = false;
};
