/*
 * Runs the intro scene until the menu is loaded. Start either leaves at once or launches the
 * coroutine that finds the player; Update then watches both that player and the automatic advance,
 * and each way out goes through LoadMenu.
 */
#include "framework/intro_splash.h"

#include <string>

#include "engine/input/input.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "framework/settings_manager.h"
#include "world/character/stub_overlay.h"

namespace {
constexpr float kIntroPlayerWait = 0.25f;
}  // namespace

void IntroSplash::Start() {
  const SettingsManager* settings = SettingsManager::Instance();
  if (settings != nullptr && settings->get_SkipIntro()) {
    LoadMenu(true);
    return;
  }
  StartCoroutine(FindIntroPlayer());
}

engine::Routine IntroSplash::FindIntroPlayer() {
  co_await engine::WaitForSeconds(kIntroPlayerWait);
  introPlayer_ = engine::Object::FindObjectOfType<StubOverlay>();
  if (StubOverlay* player = introPlayer_.get()) {
    player->Show();
    player->Hide();
  }
}

void IntroSplash::LoadMenu(bool go) {
  if (!go) return;
  // Searched for anew because Start can come here before the coroutine has stored a player.
  StubOverlay* player = engine::Object::FindObjectOfType<StubOverlay>();
  if (player != nullptr && player->get_IsShown()) player->Stop();
  engine::SceneManager::LoadScene(framework_names::kMenuSceneName);
}

void IntroSplash::Update() {
  if (StubOverlay* player = introPlayer_.get(); player != nullptr && !player->get_IsShown()) LoadMenu(true);
  if (!autoAdvance_) {
    // Dropping the timer means that switching the advance on again starts a full delay.
    timing_ = false;
    return;
  }
  if (timing_) {
    if (!(deadline_ > engine::Time::time())) LoadMenu(true);
    return;
  }
  // Waiting for a key takes precedence: the timer below starts only when this is off.
  if (waitForKey_) {
    if (engine::Input::anyKey()) LoadMenu(true);
    return;
  }
  timing_ = true;
  deadline_ = engine::Time::time() + delay_;
}
