/*
 * Leads to the menu scene by whichever comes first: the end of the player's sound, input, a delay
 * or the skip-intro setting. Update tests for these while it runs, and the routes meet in
 * Continue, whose flag lets one load through.
 */
#include "world/tutorial/continue_prompt.h"

#include <string>

#include "engine/input/input.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "framework/scene_loading_manager.h"
#include "framework/scene_utils.h"
#include "framework/settings_manager.h"

void ContinuePrompt::Start() {
  const SettingsManager* settings = SettingsManager::Instance();
  if (settings != nullptr && settings->get_SkipIntro()) {
    Continue();
    return;
  }
  if (engine::AudioSource* player = player_.get()) player->Play();
}

void ContinuePrompt::Update() {
  if (!promptActive_) {
    armed_ = false;
  } else if (armed_) {
    if (deadline_ <= engine::Time::time()) Continue();
  } else if (acceptInput_) {
    if (engine::Input::anyKey() || engine::Input::touchCount() >= 1) Continue();
  } else {
    armed_ = true;
    // Armed at 10.00 s with a delay of 0.05, the prompt continues in the first Update at 10.05 s
    // or later.
    deadline_ = engine::Time::time() + delay_;
  }
  const engine::AudioSource* player = player_.get();
  if (player == nullptr) {
    if (!playerMissingLogged_) SceneUtils::LogError("ContinuePrompt: no player");
    playerMissingLogged_ = true;
    return;
  }
  if (!player->isPlaying()) Continue();
}

void ContinuePrompt::Continue() {
  if (continued_) return;
  // Set before the loader is looked up, so a missing loader is logged once and not again on later
  // frames.
  continued_ = true;
  SceneLoadingManager* loader = SceneLoadingManager::Instance();
  if (loader == nullptr) {
    SceneUtils::LogError("ContinuePrompt: no scene-loading manager");
    return;
  }
  loader->set_SceneName(std::string(framework_names::kMenuSceneName));
  loader->BeginLoad(false);
}
