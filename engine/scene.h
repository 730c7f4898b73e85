#pragma once
// Scene: a value handle to a loaded (or unloaded) scene, as the engine hands them out.
// A handle of a scene that was unloaded can still be compared, but the engine forgets
// the scene: it is no longer loaded or valid, and has no name or roots. Handles are
// never reused.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene() = default;

  // False for the default handle.
  bool IsValid() const;
  const std::string& name() const;
  // Registration order of the scene's builder; -1 for scenes without one (the
  // persistent scene, the empty start-up scene).
  int buildIndex() const;
  bool isLoaded() const;
  int rootCount() const;
  // The scene's root objects in order; valid until the hierarchy changes.
  std::vector<GameObject*> GetRootGameObjects() const;

  int handle() const { return handle_; }
  bool operator==(const Scene&) const = default;

 private:
  friend class SceneStore;
  explicit Scene(int handle) : handle_(handle) {}
  int handle_ = 0;
};

}  // namespace engine
