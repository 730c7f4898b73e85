/*
 * Answers scene queries and passes load, unload and activation requests on to SceneStore, which
 * holds the records, the builders and the request queue. A Scene carries just a handle, so its
 * accessors look the record up on each call and fall back to a neutral value once the record is
 * gone. Loads and unloads are checked here and then queued; nothing is built or destroyed until
 * SceneStore::ProcessLoads runs. SetActiveScene, by contrast, takes effect at once.
 */
#include "engine/scene_manager.h"

#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/scene_store.h"

namespace engine {

// ---------------------------------------------------------------------------------
// Scene

bool Scene::IsValid() const { return SceneStore::Find(handle_) != nullptr; }

// The fallback is static so that the returned reference outlives the call. A found name lives in
// its record, so copy it to keep it past the scene's unload.
const std::string& Scene::name() const {
  static const std::string kNoName;
  const SceneRecord* record = SceneStore::Find(handle_);
  return record != nullptr ? record->name : kNoName;
}

int Scene::buildIndex() const {
  const SceneRecord* record = SceneStore::Find(handle_);
  return record != nullptr ? record->buildIndex : -1;
}

bool Scene::isLoaded() const {
  const SceneRecord* record = SceneStore::Find(handle_);
  return record != nullptr && record->loaded;
}

int Scene::rootCount() const {
  const SceneRecord* record = SceneStore::Find(handle_);
  return record != nullptr ? static_cast<int>(record->roots.size()) : 0;
}

// The record keeps ownership; an empty list means no roots or a forgotten scene.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> result;
  if (const SceneRecord* record = SceneStore::Find(handle_)) {
    for (const auto& root : record->roots) result.push_back(root.get());
  }
  return result;
}

// ---------------------------------------------------------------------------------
// SceneManager

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  SceneStore::Register(std::move(name), std::move(builder));
}

bool SceneManager::IsSceneRegistered(std::string_view name) { return SceneStore::BuildIndexOf(name) >= 0; }

int SceneManager::sceneCountInBuildSettings() { return SceneStore::registeredCount(); }

namespace {

void LogUnknown(std::string_view name) {
  Debug::LogError("Scene '" + std::string(name) +
                  "' couldn't be loaded because it has not been registered");
}

}  // namespace

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const int buildIndex = SceneStore::BuildIndexOf(name);
  if (buildIndex < 0) {
    LogUnknown(name);
    return;
  }
  // The null operation makes RequestLoad queue a plain load, which skips the progress frames.
  SceneStore::RequestLoad(buildIndex, mode, nullptr);
}

// An index outside the builder table is logged in place of a name: 7 with three scenes registered
// reads '#7'.
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (SceneStore::NameOf(buildIndex) == nullptr) {
    // Appended rather than "#" + text, which g++ 12 misreads as an overlapping copy.
    std::string name = "#";
    name += std::to_string(buildIndex);
    LogUnknown(name);
    return;
  }
  SceneStore::RequestLoad(buildIndex, mode, nullptr);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const int buildIndex = SceneStore::BuildIndexOf(name);
  if (buildIndex < 0) {
    LogUnknown(name);
    return {};
  }
  // The queue and the caller share this state: ProcessLoads writes progress into it and reads
  // allowSceneActivation from it.
  auto state = std::make_shared<AsyncOperation::State>();
  SceneStore::RequestLoad(buildIndex, mode, state);
  return AsyncOperation(state);
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) {
  const Scene scene = GetSceneByName(name);
  if (sceneCount() <= 1) {
    Debug::LogWarning("Unloading the last loaded scene '" + std::string(name) + "' is not supported");
    return {};
  }
  auto state = std::make_shared<AsyncOperation::State>();
  // An unmatched name gives handle 0, which RequestUnload refuses, as it does the persistent
  // scene.
  if (!SceneStore::RequestUnload(scene.handle(), state)) return {};
  return AsyncOperation(state);
}

Scene SceneManager::GetActiveScene() { return SceneStore::MakeHandle(SceneStore::Active().handle); }

bool SceneManager::SetActiveScene(Scene scene) { return SceneStore::SetActive(scene.handle()); }

// When several loaded scenes share a name, the earliest created wins. The persistent scene is
// searched too.
Scene SceneManager::GetSceneByName(std::string_view name) {
  for (SceneRecord* record : SceneStore::LoadedScenes(true)) {
    if (record->name == name) return SceneStore::MakeHandle(record->handle);
  }
  return {};
}

int SceneManager::sceneCount() {
  // Called for its side effect: it creates the empty start-up scene when no loaded scene is
  // active, so that the count includes it.
  SceneStore::Active();
  return static_cast<int>(SceneStore::LoadedScenes(false).size());
}

// Positions follow creation order and shift down when an earlier scene is unloaded.
Scene SceneManager::GetSceneAt(int index) {
  const std::vector<SceneRecord*> scenes = SceneStore::LoadedScenes(false);
  if (index < 0 || static_cast<std::size_t>(index) >= scenes.size()) return {};
  return SceneStore::MakeHandle(scenes[static_cast<std::size_t>(index)]->handle);
}

}  // namespace engine
