#pragma once
// The scenes behind SceneManager: every scene record with its root objects, the
// registered builders, the persistent scene, and the loads waiting for the end of the
// frame. Only the engine uses this directly.
#include <memory>
#include <string>
#include <vector>

#include "engine/async_operation.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

namespace engine {

class GameObject;

struct SceneRecord {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool loaded = true;
  bool persistent = false;
  // Root objects in order; the scene owns them.
  std::vector<std::unique_ptr<GameObject>> roots;
};

class SceneStore {
 public:
  // The record of a handle, or null (also for the default handle).
  static SceneRecord* Find(int handle);
  static SceneRecord& Active();
  // Where new root objects go: the scene being built, else the active one.
  static SceneRecord& Target();
  static SceneRecord& Persistent();

  // Takes `object` as the last (or `index`-th) root of `scene`.
  static GameObject* AddRoot(SceneRecord& scene, std::unique_ptr<GameObject> object, int index = -1);
  // The list that owns `object`: its parent's children or its scene's roots.
  static std::vector<std::unique_ptr<GameObject>>& OwnerList(GameObject& object);
  // Appends where `object` stands in the walk of the loaded scenes: its scene's place in
  // the table, then one past its (and each ancestor's) index among its siblings, from the
  // root down. Paths compare as the walk visits (an ancestor before its descendants).
  // False, with `path` unspecified, when the object is in no loaded scene.
  static bool AppendHierarchyPath(const GameObject& object, std::vector<int>& path);
  // Hands `object` back from whichever list owns it.
  static std::unique_ptr<GameObject> Take(GameObject& object);
  static void MoveToPersistent(GameObject* root);
  // See detail::VisitLoadedGameObjects.
  static void VisitGameObjects(bool includeInactive, detail::GameObjectVisitor visit, void* context);
  static void SetSceneHandle(GameObject& object, int handle);

  static Scene MakeHandle(int handle) { return Scene(handle); }

  // Builders.
  static void Register(std::string name, SceneManager::SceneBuilder builder);
  static int BuildIndexOf(std::string_view name);
  static const std::string* NameOf(int buildIndex);
  static int registeredCount();

  // Loads.
  static void RequestLoad(int buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation::State> operation);
  static bool RequestUnload(int handle, std::shared_ptr<AsyncOperation::State> operation);
  static bool hasPendingWork();
  // Advances background loads and runs the switches that are due.
  // Between frames only immediate loads and unloads run; background loads advance at
  // the end of a frame.
  static void ProcessLoads(bool endOfFrame);

  static std::vector<SceneRecord*> LoadedScenes(bool includePersistent);
  static bool SetActive(int handle);

  // Drops the records of unloaded scenes: their handles then read as not loaded.
  static void ForgetUnloaded();
  // Scene records kept (loaded scenes, the persistent one included).
  static std::size_t recordCount();

  // Destroys every scene, the persistent one included, and drops pending loads.
  static void DestroyAll();
};

}  // namespace engine
