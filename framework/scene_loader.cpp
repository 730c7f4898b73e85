/*
 * Keeps the screen awake and starts the first scene change: straight to the named scene, or to the
 * menu through the loading manager when the intro is skipped or no name is set.
 */
#include "framework/scene_loader.h"

#include "engine/debug.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "framework/framework_names.h"
#include "framework/scene_loading_manager.h"
#include "framework/settings_manager.h"

namespace names = framework_names;

namespace {
// Screen::sleepTimeout: never sleep.
constexpr int kNeverSleep = -1;
}  // namespace

void SceneLoader::Load() {
  engine::Screen::set_sleepTimeout(kNeverSleep);
  const SettingsManager* settings = SettingsManager::Instance();
  const bool skipIntro = settings != nullptr && settings->get_SkipIntro();
  if (!skipIntro && !sceneName_.empty()) {
    engine::SceneManager::LoadScene(sceneName_);
  } else {
    useSceneName_ = false;
    if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) {
      loader->set_SceneName(std::string(names::kMenuSceneName));
      loader->BeginLoad(false);
    }
  }
  engine::Debug::Log(names::kSceneLoaderLog);
}

void SceneLoader::OnApplicationFocus(bool hasFocus) {
  // hadFocus_ starts true, so only a return after a reported loss of focus reloads, not a first
  // report of having focus.
  if (!hadFocus_ && hasFocus && reloadOnFocus_) Load();
  hadFocus_ = hasFocus;
}
