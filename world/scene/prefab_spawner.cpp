#include "world/scene/prefab_spawner.h"

void PrefabSpawner::Initialize() {
  if (spawnPoint_.get() == nullptr) spawnPoint_ = transform();
}

engine::GameObject* PrefabSpawner::Spawn() {
  engine::GameObject* prefab = prefab_.get();
  engine::Transform* point = spawnPoint_.get();
  if (prefab == nullptr || point == nullptr) return nullptr;
  engine::GameObject* clone = engine::Object::Instantiate(*prefab);
  if (clone == nullptr) return nullptr;
  clone->transform()->set_position(point->position() + offset_);
  clone->transform()->set_rotation(point->rotation());
  // A prefab template is kept inactive; its clone lives in the scene.
  clone->SetActive(true);
  return clone;
}
