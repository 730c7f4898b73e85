/*
 * Places an instance of the prefab in the scene, or returns null when there is no prefab or no
 * clone.
 */
#include "world/scene/prefab_spawner.h"

engine::Transform* PrefabSpawner::get_SpawnPoint() {
  if (spawnPoint_.get() == nullptr) spawnPoint_ = transform();
  return spawnPoint_.get();
}

engine::GameObject* PrefabSpawner::Spawn() {
  engine::GameObject* prefab = prefab_.get();
  if (prefab == nullptr) return nullptr;
  engine::Transform* point = get_SpawnPoint();
  engine::GameObject* clone = engine::Object::Instantiate(*prefab);
  if (clone == nullptr) return nullptr;
  // The offset isn't rotated: a point at (1, 0, 0) with offset (0, 2, 0) gives (1, 2, 0) however
  // the point is turned.
  clone->transform()->set_position(point->position() + offset_);
  clone->transform()->set_rotation(point->rotation());
  // A prefab template is kept inactive; its clone lives in the scene.
  clone->SetActive(true);
  return clone;
}
