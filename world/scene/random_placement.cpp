#include "world/scene/random_placement.h"

#include "engine/math/quaternion.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/transform.h"

bool RandomPlacement::CanPlace(const engine::GameObject* candidate) const {
  if (disabled_) return false;
  return candidate != nullptr || prefab_.get() != nullptr;
}

engine::GameObject* RandomPlacement::Spawn(engine::GameObject* candidate) {
  if (!CanPlace(candidate)) return nullptr;
  engine::Vector3 angles = transform()->eulerAngles();
  // Drawn x, y, z in that order: the order of draws is the game's.
  angles.x += engine::Random::Range(0.0f, rotationRange_.x);
  angles.y += engine::Random::Range(0.0f, rotationRange_.y);
  angles.z += engine::Random::Range(0.0f, rotationRange_.z);
  engine::GameObject* original = candidate != nullptr ? candidate : prefab_.get();
  engine::GameObject* clone = engine::Object::Instantiate(*original);
  if (clone == nullptr) return nullptr;
  clone->transform()->set_position(transform()->position());
  clone->transform()->set_rotation(engine::Quaternion::Euler(angles.x, angles.y, angles.z));
  // Prefab templates are kept inactive; the placed clone lives in the scene.
  clone->SetActive(true);
  return clone;
}

void RandomPlacement::DestroySelf() {
  if (!destroyOnce_) return;
  destroyOnce_ = false;
  engine::Object::Destroy(gameObject());
}
