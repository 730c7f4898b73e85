/*
 * Changes scenes through one of three coroutines: by way of a loading scene, directly, or as a
 * bare background load. The target's name must be set first; BeginLoad or StartTargetLoad then
 * checks the request, sets loading_ and starts the routine, which clears the flag when done. A
 * background load either activates by itself or is held near its end until continuePressed_ is
 * set, by the click or by the automatic path, and the polling loop then lets it activate.
 * Listeners follow this through Ready and Progress.
 */
#include "framework/scene_loading_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/text/number_text.h"
#include "framework/audio_manager.h"
#include "screens/level/anchored_popup.h"
#include "screens/level/screen_fader.h"
#include "ui/core/df_control.h"

namespace names = framework_names;

namespace {

// The engine's high background-loading priority.
constexpr int kHighLoadingPriority = 4;
constexpr float kActivationPoint = 0.9f;
constexpr float kMusicFade = 1.5f;
constexpr float kAutoContinueWait = 1.15f;
constexpr float kAfterReadyWait = 0.75f;
constexpr float kDirectWait = 0.1f;

}  // namespace

void SceneLoadingManager::Awake() {
  if (instance_ != nullptr && instance_ != this) {
    // The first manager keeps the subscriptions of the log buffer and the loading view.
    engine::Debug::Log("SceneLoadingManager: a second manager woke; it is removed");
    engine::Object::Destroy(this);
    return;
  }
  instance_ = this;
  // The load routines run on this component, so its object has to survive the scene change they
  // make.
  engine::Object::DontDestroyOnLoad(gameObject());
}

void SceneLoadingManager::OnDestroy() {
  // A removed second manager also comes through here and must not clear the pointer to the first.
  if (instance_ == this) instance_ = nullptr;
}

void SceneLoadingManager::SetLoadingScene(std::string_view name) {
  // A name that is not allowed leaves this empty, and BeginLoad then takes the direct route even
  // when direct is false.
  loadingScene_.clear();
  if (std::find(allowedLoadingScenes_.begin(), allowedLoadingScenes_.end(), name) != allowedLoadingScenes_.end()) {
    loadingScene_ = std::string(name);
  }
}

void SceneLoadingManager::set_Fader(ScreenFader* fader) { fader_ = fader; }
ScreenFader* SceneLoadingManager::get_Fader() const { return fader_.get(); }

void SceneLoadingManager::BeginLoad(bool direct) {
  if (loading_) {
    engine::Debug::Log(std::string(names::kLoadRefusedLog) + targetScene_);
    return;
  }
  // A running stopwatch keeps running: a request that loads nothing adds its time to
  // the next load's line.
  if (!stopwatch_.isRunning()) stopwatch_.Start();
  if (!targetScene_.empty() && !engine::SceneManager::IsSceneRegistered(targetScene_)) {
    // Would leave the game on the loading screen for ever.
    engine::Debug::LogError(std::string(names::kUnknownSceneLog) + targetScene_);
    return;
  }
  if (!direct && !loadingScene_.empty() && !targetScene_.empty()) {
    // Set before the routine starts, so a second request is refused from here on. The target goes
    // in by value, so a later set_SceneName does not redirect this load.
    loading_ = true;
    StartCoroutine(LoadingSceneRoute(targetScene_));
  } else if (!targetScene_.empty()) {
    loading_ = true;
    StartCoroutine(DirectRoute(targetScene_));
  }
}

void SceneLoadingManager::StartTargetLoad() {
  if (loading_) {
    engine::Debug::Log(std::string(names::kLoadRefusedLog) + targetScene_);
    return;
  }
  if (targetScene_.empty()) return;
  if (!stopwatch_.isRunning()) stopwatch_.Start();
  loading_ = true;
  StartCoroutine(BackgroundLoad(targetScene_));
}

engine::Routine SceneLoadingManager::LoadingSceneRoute(std::string target) {
  engine::SceneManager::LoadScene(loadingScene_);
  co_await engine::NextFrame{};
  co_await BackgroundLoad(std::move(target));
}

engine::Routine SceneLoadingManager::DirectRoute(std::string target) {
  if (AnchoredPopup* popup = AnchoredPopup::get_Current()) popup->Show();
  co_await engine::WaitForSeconds(kDirectWait);
  engine::SceneManager::LoadScene(target);
  loading_ = false;
  LogTiming();
}

engine::Routine SceneLoadingManager::BackgroundLoad(std::string target) {
  operation_ = engine::SceneManager::LoadSceneAsync(target);
  if (!operation_.valid()) {
    // An unknown scene: logged by the scene manager; nothing will load.
    loading_ = false;
    co_return;
  }
  operation_.set_priority(kHighLoadingPriority);
  // When false, the load stops at 0.9 and isDone stays false until the loop below or
  // AllowActivation permits activation.
  operation_.set_allowSceneActivation(activateAtOnce_);
  co_await engine::WaitForSeconds(firstWait_);
  while (!operation_.isDone()) {
    co_await engine::WaitForSeconds(pollInterval_);
    if (activateAtOnce_) continue;
    if (continuePressed_) {
      operation_.set_allowSceneActivation(true);
      continue;
    }
    if (continueAccepted_ || operation_.progress() < kActivationPoint) continue;
    // The loop polls again and again during a hold; the flag raises Ready once for it.
    if (!readyRaised_) {
      readyRaised_ = true;
      Ready.Invoke(target, 1.0f, true);
    }
    ScreenFader* fader = fader_.get();
    if (autoContinue_ && fader != nullptr && fader->gameObject()->activeInHierarchy()) {
      if (fader->get_IsClear()) {
        FadeOutMusic();
        // Takes effect on the next pass: after pollInterval_ the continuePressed_ branch permits
        // activation.
        continuePressed_ = continueAccepted_ = true;
      } else {
        // A second wait on top of the loop's own: at 0.25 s each, a fader still fading is looked
        // at every 0.5 s.
        co_await engine::WaitForSeconds(pollInterval_);
      }
    } else if (autoContinue_) {
      FadeOutMusic();
      co_await engine::WaitForSeconds(kAutoContinueWait);
      continuePressed_ = continueAccepted_ = true;
    } else {
      // Repeated on each poll until continue is pressed, so Progress listeners are called many
      // times for one hold.
      ShowContinue(true, operation_.progress());
    }
  }
  engine::Resources::UnloadUnusedAssets();
  // A held load that continues by itself skips this: it raised Ready at the activation point and
  // needs no closing wait.
  if (activateAtOnce_ || !autoContinue_) {
    Ready.Invoke(target, 1.0f, true);
    co_await engine::WaitForSeconds(kAfterReadyWait);
  }
  // Left set, an old press would let the next held load activate without waiting.
  continuePressed_ = continueAccepted_ = readyRaised_ = false;
  operation_ = {};
  loading_ = false;
  LogTiming();
}

void SceneLoadingManager::AllowActivation() {
  if (operation_.valid()) operation_.set_allowSceneActivation(true);
}

void SceneLoadingManager::ShowContinue(bool flag, float progress) {
  Progress.Invoke(targetScene_, progress, flag);
  if (engine::GameObject* loading = engine::GameObject::FindWithTag(names::kLoadingControlTag)) {
    if (auto* control = loading->GetComponent<dfControl>()) control->set_IsVisible(false);
  }
  engine::GameObject* next = engine::GameObject::FindWithTag(names::kContinueControlTag);
  if (next == nullptr) return;
  auto* control = next->GetComponent<dfControl>();
  if (control == nullptr) return;
  control->set_IsVisible(true);
  if (continueControl_.get() != control) {
    continueControl_ = control;
    control->Click.AddListener(this, [this](dfControl*, dfMouseEventArgs*) { PressContinue(); });
  }
}

void SceneLoadingManager::FadeOutMusic() {
  if (AudioManager* audio = AudioManager::Instance()) audio->FadeOut(audio->get_MusicSource(), kMusicFade);
}

void SceneLoadingManager::LogTiming() {
  // Stopped before it is read and reset after, so the next load is timed from zero.
  stopwatch_.Stop();
  engine::Debug::Log(std::string(names::kSceneLoadTimingLog) +
                     std::to_string(static_cast<long long>(std::llround(stopwatch_.ElapsedMilliseconds()))));
  stopwatch_.Reset();
}
