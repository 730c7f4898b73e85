#pragma once
// SceneManager: scenes registered by name with a builder, loaded at the end of the
// frame that asks (before the next frame when asked between frames). A Single load
// destroys every loaded scene except the persistent one (DontDestroyOnLoad), then
// builds the new scene: its objects wake (Awake, OnEnable) after the builder returns,
// then activeSceneChanged and sceneLoaded are raised, and Start runs in the next frame.
#include <functional>
#include <string>
#include <string_view>

#include "engine/async_operation.h"
#include "engine/event.h"
#include "engine/scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  // Creates the scene's objects (GameObject::Create puts roots into the scene being
  // built). Fields set by the builder are in place before any Awake runs.
  using SceneBuilder = std::function<void(Scene scene)>;

  // Registers or replaces a scene; the build index is the registration order.
  static void RegisterScene(std::string name, SceneBuilder builder);
  static bool IsSceneRegistered(std::string_view name);
  static int sceneCountInBuildSettings();

  // Unknown names are logged and ignored.
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads over a few frames (progress rises to 0.9), then activates at the end of the
  // first frame in which allowSceneActivation is true. Unknown names give an empty
  // operation (logged).
  static AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads a loaded scene at the end of the frame. Returns an empty operation when no
  // such scene is loaded or it is the only one.
  static AsyncOperation UnloadSceneAsync(std::string_view name);

  static Scene GetActiveScene();
  // Makes a loaded scene active (new objects go into it). False when it is not loaded.
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(std::string_view name);
  // Loaded scenes, not counting the persistent one.
  static int sceneCount();
  static Scene GetSceneAt(int index);

  // Raised after a scene was built and its objects woke.
  inline static Event<Scene, LoadSceneMode> sceneLoaded;
  // Raised after a scene's objects were destroyed.
  inline static Event<Scene> sceneUnloaded;
  // Raised with the old and the new active scene.
  inline static Event<Scene, Scene> activeSceneChanged;
};

}  // namespace engine
