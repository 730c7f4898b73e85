// Scene records, builders and the loads waiting for the end of the frame.
#include "engine/scene_store.h"

#include <algorithm>

#include "engine/behaviour_registry.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/structure_version.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

namespace {

constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
// A background load takes this many frames to reach 0.9, so that progress is seen
// rising and code that waits for 0.9 really waits.
constexpr int kAsyncLoadFrames = 3;
constexpr float kLoadedProgress = 0.9f;

// An entry's position in gBuilders is its build index, so entries must not be removed or
// reordered.
struct Builder {
  std::string name;
  SceneManager::SceneBuilder build;
};

// Loads use buildIndex and mode, unloads use unloadHandle. The operation is null for a plain Load,
// and framesLoaded counts the end-of-frame turns a LoadAsync has had.
struct PendingLoad {
  enum class Kind { Load, LoadAsync, Unload } kind;
  int buildIndex = -1;
  int unloadHandle = 0;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::shared_ptr<AsyncOperation::State> operation;
  int framesLoaded = 0;
};

std::vector<Builder> gBuilders;
// The loaded scenes (and, until the loads that unloaded them end, the ones just
// unloaded). Handles only grow, so a forgotten scene's handle never names another.
std::vector<std::unique_ptr<SceneRecord>> gScenes;
// Starts at 1 because 0 is the empty handle, which Find rejects.
int gNextHandle = 1;
// The active, persistent and building scenes are kept as handles, 0 for none: a handle left over
// from a forgotten record just fails in Find, where a pointer would dangle.
int gActive = 0;
int gPersistent = 0;
int gBuilding = 0;
std::vector<PendingLoad> gLoads;

// The returned reference survives growth of gScenes, since each record has its own heap
// allocation; it ends when the record is erased.
SceneRecord& NewRecord(std::string name, int buildIndex, bool persistent) {
  auto record = std::make_unique<SceneRecord>();
  record->handle = gNextHandle++;
  record->name = std::move(name);
  record->buildIndex = buildIndex;
  record->persistent = persistent;
  gScenes.push_back(std::move(record));
  return *gScenes.back();
}

void DestroyRoots(SceneRecord& record) {
  // Destroy callbacks may create objects in the dying scene; they go too. The rounds
  // are bounded so that callbacks that keep creating objects cannot hang the load.
  constexpr int kMaxRounds = 16;
  for (int round = 0; round < kMaxRounds && !record.roots.empty(); ++round) {
    // Work from a copy, because record.roots can change while destroy callbacks run.
    std::vector<Ref<GameObject>> roots;
    for (auto& root : record.roots) roots.emplace_back(root.get());
    for (const Ref<GameObject>& root : roots) Object::DestroyImmediate(root.get());
  }
  // Whatever is left after the last round is freed by clearing the list, without another
  // DestroyImmediate pass.
  if (!record.roots.empty()) {
    Debug::LogError("Scene '" + record.name + "' kept creating objects while it was unloaded");
    record.roots.clear();
  }
}

// Both fields are set before the event is raised, so listeners see a finished operation. Plain
// loads have no operation and pass through.
void Complete(const std::shared_ptr<AsyncOperation::State>& operation) {
  if (!operation) return;
  operation->progress = 1.0f;
  operation->isDone = true;
  operation->completed.Invoke(AsyncOperation(operation));
}

// The record stays in gScenes with loaded false, so sceneUnloaded handlers can still read its
// name. A second unload returns early and raises nothing.
void UnloadRecord(SceneRecord& record) {
  if (!record.loaded) return;
  DestroyRoots(record);
  record.loaded = false;
  if (gActive == record.handle) {
    gActive = 0;
    // The earliest created scene still loaded takes over: with 2, 3 and 4 loaded and 3 active,
    // unloading 3 makes 2 active. If none is left, gActive stays 0.
    for (auto& other : gScenes) {
      if (other->loaded && !other->persistent) {
        gActive = other->handle;
        break;
      }
    }
  }
  SceneManager::sceneUnloaded.Invoke(SceneStore::MakeHandle(record.handle));
}

void RunLoad(const PendingLoad& load) {
  // Copied: unload callbacks and the builder may register scenes, which can move the
  // builder table.
  const Builder builder = gBuilders[static_cast<std::size_t>(load.buildIndex)];
  // Taken before the unloads below, which can change gActive.
  const Scene oldActive = SceneStore::MakeHandle(gActive);
  if (load.mode == LoadSceneMode::Single) {
    // Loop by index and re-read the size: a destroy or unload callback that calls Active() with no
    // scene left appends an empty one, which could invalidate iterators. That new scene is then
    // unloaded as well.
    for (std::size_t i = 0; i < gScenes.size(); ++i) {
      SceneRecord& record = *gScenes[i];
      if (record.loaded && !record.persistent) UnloadRecord(record);
    }
  }
  SceneRecord& record = NewRecord(builder.name, load.buildIndex, false);
  const int handle = record.handle;
  // Set before the builder runs, so the builder already sees a Single load's scene as active. An
  // additive load takes over just when nothing is active.
  if (load.mode == LoadSceneMode::Single || gActive == 0) gActive = handle;
  const SceneManager::SceneBuilder& build = builder.build;
  // The hold keeps the new objects from waking until the builder has returned and their fields are
  // set.
  BehaviourRegistry::BeginHold();
  const int outerBuilding = gBuilding;
  gBuilding = handle;
  if (build) build(SceneStore::MakeHandle(handle));
  // Restored before EndHold wakes the objects, so Target() no longer directs what Awake creates to
  // this scene by way of gBuilding. The outer value is put back, not 0, in case this load ran
  // inside another builder.
  gBuilding = outerBuilding;
  BehaviourRegistry::EndHold();
  Time::MarkLevelLoaded();
  const Scene newScene = SceneStore::MakeHandle(handle);
  // Checked again because woken code may have made another scene active. An additive load that
  // left the active scene alone raises sceneLoaded but not this event.
  if (gActive == handle && !(oldActive == newScene)) SceneManager::activeSceneChanged.Invoke(oldActive, newScene);
  SceneManager::sceneLoaded.Invoke(newScene, load.mode);
}

}  // namespace

// Also finds records that are unloaded but not yet forgotten, so a caller that needs a live scene
// must check `loaded` too.
SceneRecord* SceneStore::Find(int handle) {
  if (handle <= 0) return nullptr;
  for (auto& record : gScenes) {
    if (record->handle == handle) return record.get();
  }
  return nullptr;
}

// Not a pure query: with no loaded active scene it appends a nameless record with build index -1,
// so gScenes may grow during the call.
SceneRecord& SceneStore::Active() {
  SceneRecord* record = Find(gActive);
  if (record == nullptr || !record->loaded) {
    // Before any load there is still a scene to put objects in, as at start-up.
    record = &NewRecord("", -1, false);
    gActive = record->handle;
  }
  return *record;
}

// While a builder runs its scene comes first, even for an additive load with another scene active.
SceneRecord& SceneStore::Target() {
  SceneRecord* building = Find(gBuilding);
  return building != nullptr ? *building : Active();
}

// Created on first use. Single loads and RequestUnload both skip persistent records, so the handle
// holds until DestroyAll.
SceneRecord& SceneStore::Persistent() {
  SceneRecord* record = Find(gPersistent);
  if (record == nullptr) {
    record = &NewRecord(kPersistentSceneName, -1, true);
    gPersistent = record->handle;
  }
  return *record;
}

// The whole subtree is updated, so a child detached later already carries the right scene as a
// root.
void SceneStore::SetSceneHandle(GameObject& object, int handle) {
  object.sceneHandle_ = handle;
  for (auto& child : object.children_) SetSceneHandle(*child, handle);
}

// Takes ownership. A negative index or one past the last root appends: with three roots, 1 inserts
// before the second, while -1 and 3 both go to the end.
GameObject* SceneStore::AddRoot(SceneRecord& scene, std::unique_ptr<GameObject> object, int index) {
  GameObject* result = object.get();
  TouchStructure();
  result->parent_ = nullptr;
  SetSceneHandle(*result, scene.handle);
  if (index < 0 || static_cast<std::size_t>(index) >= scene.roots.size()) {
    scene.roots.push_back(std::move(object));
  } else {
    scene.roots.insert(scene.roots.begin() + index, std::move(object));
  }
  return result;
}

// Gives the list whose unique_ptr owns the object. It depends on parent_, so call it before
// changing that field.
std::vector<std::unique_ptr<GameObject>>& SceneStore::OwnerList(GameObject& object) {
  if (object.parent_ != nullptr) return object.parent_->children_;
  SceneRecord* record = Find(object.sceneHandle_);
  if (record == nullptr) record = &Active();
  return record->roots;
}

// Builds the scene's position followed by a 1-based sibling number per level: the third child of
// the second root in the first scene gives 0, 2, 3. A parent's path is a prefix of its children's,
// so comparing entry by entry follows hierarchy order. On false, `path` may already hold some
// entries.
bool SceneStore::AppendHierarchyPath(const GameObject& object, std::vector<int>& path) {
  const std::vector<std::unique_ptr<GameObject>>* siblings = nullptr;
  if (object.parent_ != nullptr) {
    if (!AppendHierarchyPath(*object.parent_, path)) return false;
    siblings = &object.parent_->children_;
  } else {
    const auto scene = std::find_if(gScenes.begin(), gScenes.end(), [&object](const auto& record) {
      return record->handle == object.sceneHandle_;
    });
    if (scene == gScenes.end() || !(*scene)->loaded) return false;
    path.push_back(static_cast<int>(scene - gScenes.begin()));
    siblings = &(*scene)->roots;
  }
  const auto it = std::find_if(siblings->begin(), siblings->end(), [&object](const auto& o) { return o.get() == &object; });
  if (it == siblings->end()) return false;
  path.push_back(static_cast<int>(it - siblings->begin()) + 1);
  return true;
}

// Moves ownership to the caller, who must store the object again or it is destroyed. Null means
// the owner list did not hold it.
std::unique_ptr<GameObject> SceneStore::Take(GameObject& object) {
  auto& list = OwnerList(object);
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &object) {
      std::unique_ptr<GameObject> taken = std::move(*it);
      list.erase(it);
      TouchStructure();
      // Saved before parent_ is cleared; the parent is told after the erase, when its list is
      // already shorter.
      GameObject* formerParent = taken->parent_;
      taken->parent_ = nullptr;
      if (formerParent != nullptr) formerParent->transform_->ChildListChanged();
      return taken;
    }
  }
  return nullptr;
}

void SceneStore::MoveToPersistent(GameObject* root) {
  SceneRecord& persistent = Persistent();
  // Without this test an object already there would be taken out and moved to the end of the list.
  if (root->sceneHandle_ == persistent.handle) return;
  std::unique_ptr<GameObject> taken = Take(*root);
  if (taken) AddRoot(persistent, std::move(taken));
}

namespace {

// Stops (true) as soon as `visit` does.
bool Walk(GameObject& object, bool includeInactive, detail::GameObjectVisitor visit, void* context) {
  // Skips the whole subtree, since nothing below an inactive object is active in the hierarchy.
  if (!includeInactive && !object.activeInHierarchy()) return false;
  if (visit(object, context)) return true;
  Transform* transform = object.transform();
  for (int i = 0; i < transform->childCount(); ++i) {
    if (Walk(*transform->GetChild(i)->gameObject(), includeInactive, visit, context)) return true;
  }
  return false;
}

}  // namespace

void SceneStore::VisitGameObjects(bool includeInactive, detail::GameObjectVisitor visit, void* context) {
  // The loops hold iterators into the scene and root lists, so `visit` must not add or remove
  // scenes or roots.
  for (auto& record : gScenes) {
    if (!record->loaded) continue;
    for (auto& root : record->roots) {
      if (Walk(*root, includeInactive, visit, context)) return;
    }
  }
}

// Run once a batch of loads has ended, not within an unload: handlers can read the old scene's
// name until then, and RunLoad's index loop does not shift.
void SceneStore::ForgetUnloaded() {
  std::erase_if(gScenes, [](const std::unique_ptr<SceneRecord>& record) { return !record->loaded; });
}

std::size_t SceneStore::recordCount() { return gScenes.size(); }

void SceneStore::Register(std::string name, SceneManager::SceneBuilder builder) {
  for (Builder& existing : gBuilders) {
    if (existing.name == name) {
      // Replacing in place keeps the build index. A load already queued for it uses the new
      // builder, since RunLoad reads the table when it runs.
      existing.build = std::move(builder);
      return;
    }
  }
  gBuilders.push_back({std::move(name), std::move(builder)});
}

int SceneStore::BuildIndexOf(std::string_view name) {
  for (std::size_t i = 0; i < gBuilders.size(); ++i) {
    if (gBuilders[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Null for an index out of range. The pointer leads into gBuilders, so a later Register may
// invalidate it.
const std::string* SceneStore::NameOf(int buildIndex) {
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= gBuilders.size()) return nullptr;
  return &gBuilders[static_cast<std::size_t>(buildIndex)].name;
}

int SceneStore::registeredCount() { return static_cast<int>(gBuilders.size()); }

// The index must already be checked, since RunLoad uses it directly. Whether there is an operation
// decides the kind, which is why that is read before the move below empties it.
void SceneStore::RequestLoad(int buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation::State> operation) {
  PendingLoad load;
  load.kind = operation ? PendingLoad::Kind::LoadAsync : PendingLoad::Kind::Load;
  load.buildIndex = buildIndex;
  load.mode = mode;
  load.operation = std::move(operation);
  gLoads.push_back(std::move(load));
}

// Queues the handle, not the record, because an earlier load in the queue may unload and forget
// the scene first.
bool SceneStore::RequestUnload(int handle, std::shared_ptr<AsyncOperation::State> operation) {
  SceneRecord* record = Find(handle);
  if (record == nullptr || !record->loaded || record->persistent) return false;
  PendingLoad unload;
  unload.kind = PendingLoad::Kind::Unload;
  unload.unloadHandle = handle;
  unload.operation = std::move(operation);
  gLoads.push_back(std::move(unload));
  return true;
}

bool SceneStore::hasPendingWork() { return !gLoads.empty(); }

// Plain loads and unloads run on either kind of call; background loads advance only at the end of
// a frame and otherwise go back in the queue unchanged.
void SceneStore::ProcessLoads(bool endOfFrame) {
  if (gLoads.empty()) return;
  // Loads asked for while these run (in Awake, say) wait for the next turn.
  std::vector<PendingLoad> loads;
  loads.swap(gLoads);
  std::vector<PendingLoad> waiting;
  for (PendingLoad& load : loads) {
    switch (load.kind) {
      case PendingLoad::Kind::Load:
        RunLoad(load);
        break;
      case PendingLoad::Kind::Unload:
        // The scene may be gone already, say through a Single load earlier in this batch. The
        // operation completes all the same, so code awaiting it is not left hanging.
        if (SceneRecord* record = Find(load.unloadHandle)) UnloadRecord(*record);
        Complete(load.operation);
        break;
      case PendingLoad::Kind::LoadAsync: {
        if (!endOfFrame) {
          waiting.push_back(std::move(load));
          break;
        }
        if (load.framesLoaded < kAsyncLoadFrames) {
          ++load.framesLoaded;
          // Progress goes 0.9 * 1 / 3 = 0.3, then 0.6, then the constant itself, so the last step
          // is exactly 0.9f with no rounding.
          load.operation->progress = load.framesLoaded == kAsyncLoadFrames
                                         ? kLoadedProgress
                                         : kLoadedProgress * static_cast<float>(load.framesLoaded) / kAsyncLoadFrames;
        }
        // Activation can come in the same turn as the third step. While it is not allowed, the
        // load stays at 0.9 and is tested again each end of frame.
        if (load.framesLoaded == kAsyncLoadFrames && load.operation->allowSceneActivation) {
          RunLoad(load);
          Complete(load.operation);
        } else {
          waiting.push_back(std::move(load));
        }
        break;
      }
    }
  }
  // Keep the order: what waited comes before what was asked for meanwhile.
  waiting.insert(waiting.end(), std::make_move_iterator(gLoads.begin()), std::make_move_iterator(gLoads.end()));
  gLoads.swap(waiting);
  ForgetUnloaded();
}

std::vector<SceneRecord*> SceneStore::LoadedScenes(bool includePersistent) {
  std::vector<SceneRecord*> result;
  for (auto& record : gScenes) {
    if (record->loaded && (includePersistent || !record->persistent)) result.push_back(record.get());
  }
  return result;
}

// Making the active scene active again succeeds without an event. Otherwise gActive changes first,
// so handlers that ask for the active scene get the new one.
bool SceneStore::SetActive(int handle) {
  SceneRecord* record = Find(handle);
  if (record == nullptr || !record->loaded || record->persistent) return false;
  if (gActive == handle) return true;
  const Scene oldActive = MakeHandle(gActive);
  gActive = handle;
  SceneManager::activeSceneChanged.Invoke(oldActive, MakeHandle(handle));
  return true;
}

// Drops queued loads without completing their operations and raises no scene events. The builders
// and gNextHandle are kept, so scenes can be loaded again and old handles do not match new
// records.
void SceneStore::DestroyAll() {
  gLoads.clear();
  // By index, since destroy callbacks may append scenes, which are then cleared too.
  for (std::size_t i = 0; i < gScenes.size(); ++i) {
    SceneRecord& record = *gScenes[i];
    if (record.loaded) DestroyRoots(record);
  }
  gScenes.clear();
  gActive = 0;
  gPersistent = 0;
  gBuilding = 0;
}

}  // namespace engine
