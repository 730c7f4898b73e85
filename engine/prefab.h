#pragma once
// Prefabs: named recipes that build a game object tree. Object::Instantiate(name, parent)
// runs the recipe; the tree wakes (Awake, OnEnable) only after the recipe returns, so
// the fields a recipe sets are in place when Awake reads them, as with a saved prefab.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Prefab {
 public:
  // Builds the tree and returns its root: one object made with GameObject::Create
  // (children under it). Returning null means the recipe failed.
  using Builder = std::function<GameObject*()>;

  // Registers or replaces the recipe `name`.
  static void Register(std::string name, Builder builder);
  static bool IsRegistered(std::string_view name);
  static void Unregister(std::string_view name);
  static std::vector<std::string> RegisteredNames();
};

}  // namespace engine
