/*
 * Gives bounds-checked access to a path's points and builds new paths from the positions of scene
 * objects. The two builders fill a local array and wrap it only once every element has been read,
 * so an exception leaves no partial path behind.
 */
#include "world/paths/point_path.h"

#include <stdexcept>
#include <string>

#include "engine/game_object.h"
#include "engine/transform.h"

engine::Vector3 PointPath::get_Item(int index) const {
  // Tested before the index, since get_Count is 0 without an array and the failure would otherwise
  // look like a bad index.
  if (!points_) throw std::logic_error("PointPath: the path holds no points");
  if (index < 0 || index >= get_Count()) {
    throw std::out_of_range("PointPath: point " + std::to_string(index) + " of " + std::to_string(get_Count()));
  }
  return (*points_)[static_cast<std::size_t>(index)];
}

PointPath::Points PointPath::ToPoints(const PointPath* path) {
  if (path == nullptr) return std::make_shared<std::vector<engine::Vector3>>();
  // This may be a null pointer; only a null path is replaced by an empty array.
  return path->points_;
}

PointPath PointPath::FromTransforms(std::span<engine::Transform* const> transforms) {
  auto points = std::make_shared<std::vector<engine::Vector3>>();
  points->reserve(transforms.size());
  for (const engine::Transform* t : transforms) {
    if (t == nullptr) throw std::invalid_argument("PointPath: a transform of the sequence is missing");
    points->push_back(t->position());
  }
  return PointPath(std::move(points));
}

PointPath PointPath::FromGameObjects(std::span<engine::GameObject* const> objects) {
  auto points = std::make_shared<std::vector<engine::Vector3>>();
  points->reserve(objects.size());
  for (const engine::GameObject* object : objects) {
    if (object == nullptr) throw std::invalid_argument("PointPath: a game object of the sequence is missing");
    points->push_back(object->transform()->position());
  }
  return PointPath(std::move(points));
}
