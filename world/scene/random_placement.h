#pragma once
// A placeholder of the level: it stands where something may be put (the character's
// spawn spot, an item's spot) and places a copy of a given object, or of the object it
// is meant for, there with its own rotation plus a random turn per axis.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"

class RandomPlacement : public engine::Behaviour {
 public:
  // The object the placeholder is meant for (scene data; the level manager groups spots
  // by it and sets it before placing the player).
  engine::GameObject* get_Target() const { return prefab_.get(); }
  void set_Target(engine::GameObject* prefab) { prefab_ = prefab; }

  // False while disabled; otherwise whether there is something to place.
  bool CanPlace(const engine::GameObject* candidate) const;
  // The new copy of the candidate (or of the target without one), or null.
  engine::GameObject* Spawn(engine::GameObject* candidate);
  bool Place(engine::GameObject* candidate) { return Spawn(candidate) != nullptr; }
  // Destroys the placeholder's object the first time only.
  void DestroySelf();

  // Scene data: the most degrees added to each axis.
  engine::Vector3 get_RotationRange() const { return rotationRange_; }
  void set_RotationRange(const engine::Vector3& degrees) { rotationRange_ = degrees; }
  bool get_Disabled() const { return disabled_; }
  void set_Disabled(bool value) { disabled_ = value; }
  bool get_DestroyOnce() const { return destroyOnce_; }

 private:
  engine::Ref<engine::GameObject> prefab_;
  bool destroyOnce_ = true;
  engine::Vector3 rotationRange_{0.0f, 0.0f, 0.0f};
  bool disabled_ = false;
};
