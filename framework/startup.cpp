/*
 * Builds the start-up scene in two steps. RegisterStartupScene registers a builder that runs
 * CreatePersistentManagers and then the caller's own function; a one-time load listener adds the
 * progress store once that scene has loaded. The steps meet through the managers tag, which the
 * first puts on its object and the second searches for.
 */
#include "framework/startup.h"

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "framework/profile_store.h"
#include "framework/audio_manager.h"
#include "framework/framework_names.h"
#include "framework/input_manager.h"
#include "framework/log_buffer.h"
#include "framework/resolution_manager.h"
#include "framework/resolution_table.h"
#include "framework/rich_text_wrap_enabler.h"
#include "framework/scene_loading_manager.h"
#include "framework/settings_manager.h"
#include "framework/sound_library.h"
#include "framework/sound_library_loader.h"
#include "framework/toolkit_hooks.h"
#include "simulation/text_variant_pool.h"

namespace names = framework_names;

void CreatePersistentManagers() {
  // The toolkit asks the settings manager through these once it wakes below.
  ToolkitHooks::InstallShared();
  engine::GameObject* managers = engine::GameObject::Create(std::string(names::kPersistentObjectName));
  managers->set_tag(std::string(names::kManagersTag));

  engine::GameObject* music = engine::GameObject::Create("Music", managers->transform());
  auto* musicSource = music->AddComponent<engine::AudioSource>();

  // Order matters: the settings manager applies volumes to the audio manager and asks
  // the resolution manager to fit the camera while it wakes.
  auto* audio = managers->AddComponent<AudioManager>();
  audio->set_MusicSource(musicSource);
  audio->set_PoolSize(8);
  managers->AddComponent<ResolutionManager>(GameResolutionTable());

  auto* settings = managers->AddComponent<SettingsManager>();
  if (auto table = engine::Resources::Load<engine::TextAsset>(names::kLanguageTableAsset)) {
    // The header is read while the table is still held here, since the next statement moves the
    // pointer away. Without a table the code list stays empty and GetLanguageCode falls back to
    // the default code.
    settings->SetLanguagesFromHeader(table->text());
    settings->get_Localization().set_DataFile(std::move(table));
  }
  settings->get_Achievements().set_AchievementTable(
      engine::Resources::Load<TextVariantPool>(names::kAchievementTableAsset));

  managers->AddComponent<RichTextWrapEnabler>();

  auto* loading = managers->AddComponent<SceneLoadingManager>();
  loading->set_AllowedLoadingScenes({std::string(names::kLoadingSceneName)});
  managers->AddComponent<LogBuffer>();
  managers->AddComponent<InputManager>();

  if (auto library = engine::Resources::Load<SoundLibrary>(names::kSoundLibraryAsset)) {
    // The loader sits on an object of its own, apart from the managers, and passes the library on
    // in its Start.
    engine::GameObject* sounds = engine::GameObject::Create("StartupSounds");
    auto* loader = sounds->AddComponent<SoundLibraryLoader>();
    loader->set_Library(std::move(library));
  }
}

void CreateProgressStore() {
  // Keeps the store single: a second call while one lives changes nothing.
  if (ProfileStore::Instance() != nullptr) return;
  engine::GameObject* managers = engine::GameObject::FindWithTag(names::kManagersTag);
  if (managers == nullptr) {
    managers = engine::GameObject::Create("ProgressStore");
  }
  managers->AddComponent<ProfileStore>();
}

void RegisterStartupScene(std::function<void()> alsoBuild) {
  engine::SceneManager::RegisterScene(std::string(names::kStartupSceneName), [alsoBuild](engine::Scene startup) {
    CreatePersistentManagers();
    // The default argument is an empty function, and calling one would throw
    // std::bad_function_call.
    if (alsoBuild) alsoBuild();
    // After the managers woke, as the first of the scene's load listeners: the store
    // reads what they set up. Removed again once it ran.
    auto token = std::make_shared<engine::Event<engine::Scene, engine::LoadSceneMode>::Token>();
    *token = engine::SceneManager::sceneLoaded.AddListener([startup, token](engine::Scene scene, engine::LoadSceneMode) {
      // The event reports loads of other scenes too; those leave the listener in place, still
      // waiting for its own.
      if (!(scene == startup)) return;
      // AddListener returns the token only after this lambda has been built, so the lambda holds a
      // shared pointer whose content is filled in afterwards.
      engine::SceneManager::sceneLoaded.RemoveListener(*token);
      CreateProgressStore();
    });
  });
}
