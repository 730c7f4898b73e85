/*
 * Places a copy at the object's own position, turned by its Euler angles plus a random share of
 * each axis's range. CanPlace guards Spawn, so a disabled spot or one with nothing to copy returns
 * null before a random number is drawn.
 */
#include "world/scene/random_placement.h"

#include "engine/object.h"
#include "engine/random.h"
#include "engine/transform.h"

bool RandomPlacement::CanPlace(const engine::GameObject* candidate) const {
  if (disabled_) return false;
  if (candidate != nullptr) return true;
  return prefab_.get() != nullptr;
}

engine::GameObject* RandomPlacement::Spawn(engine::GameObject* candidate) {
  if (!CanPlace(candidate)) return nullptr;
  engine::Vector3 angles = transform()->eulerAngles();
  // Drawn x, y, z in that order: the order of draws is part of the level's randomness.
  angles.x += engine::Random::Range(0.0f, rotationRange_.x);
  angles.y += engine::Random::Range(0.0f, rotationRange_.y);
  angles.z += engine::Random::Range(0.0f, rotationRange_.z);
  // CanPlace has ensured that one of the two exists, so the dereference below can't meet null.
  engine::GameObject* original = candidate != nullptr ? candidate : prefab_.get();
  engine::GameObject* copy = engine::Object::Instantiate(*original);
  if (copy == nullptr) return nullptr;
  copy->transform()->set_position(transform()->position());
  copy->transform()->set_rotation(engine::Quaternion::Euler(angles.x, angles.y, angles.z));
  return copy;
}

void RandomPlacement::DestroySelf() {
  if (!destroyOnce_) return;
  destroyOnce_ = false;
  engine::Object::Destroy(gameObject());
}
