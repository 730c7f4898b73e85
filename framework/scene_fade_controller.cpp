/*
 * Runs screen fades and colour flashes as coroutines, one step a frame. A fade counts itself as
 * running, waits its delay, finds the fader, moves its value between 0 and 1, then runs the two
 * callbacks and tidies the fader. Its steps are capped by an average frame time kept in static
 * fields that all fades share, as they do the cached fader. Flashes use the raw frame time and
 * show nothing unless the overlay is already known.
 */
#include "framework/scene_fade_controller.h"

#include <algorithm>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "framework/screen_transition.h"
#include "screens/level/fade_image_holder.h"
#include "screens/level/screen_fader.h"

namespace {

// One running fade in the screen-transition count: taken off when the fade ends, or
// when its routine is disposed before that.
class RunningFade {
 public:
  RunningFade() { ScreenTransition::set_IsRunning(true); }
  ~RunningFade() { End(); }
  RunningFade(const RunningFade&) = delete;
  RunningFade& operator=(const RunningFade&) = delete;
  // The flag lets the routine call End early and the destructor call it again while the count
  // drops once.
  void End() {
    if (!running_) return;
    running_ = false;
    ScreenTransition::EndFade();
  }

 private:
  bool running_ = true;
};

}  // namespace

// Seeds the mean with the current frame and a count of 1, so the average never divides by zero.
void SceneFadeController::EnsureFrameTimes() {
  if (frameTimesSet_) return;
  frameTimesSet_ = true;
  frameTimeSum_ = engine::Time::deltaTime();
  frameTimeCount_ = 1;
}

float SceneFadeController::GetAverageFrameTime() {
  EnsureFrameTimes();
  return frameTimeSum_ / static_cast<float>(frameTimeCount_);
}

FadeImageHolder* SceneFadeController::get_FlashOverlay() { return flashOverlay_.get(); }
void SceneFadeController::set_FlashOverlay(FadeImageHolder* overlay) { flashOverlay_ = overlay; }
ScreenFader* SceneFadeController::get_Fader() { return fader_.get(); }

void SceneFadeController::Reset() {
  flashOverlay_.reset();
  fader_.reset();
  frameTimesSet_ = false;
  frameTimeSum_ = 0.0f;
  frameTimeCount_ = 1;
}

ScreenFader* SceneFadeController::FindFader() {
  if (ScreenFader* kept = fader_.get()) return kept;
  ScreenFader* found = engine::Object::FindObjectOfType<ScreenFader>();
  if (found == nullptr) {
    if (engine::GameObject* named = engine::GameObject::Find(framework_names::kScreenFaderName)) {
      named->SetActive(true);
      found = named->GetComponent<ScreenFader>();
    }
  }
  fader_ = found;
  return found;
}

engine::Routine SceneFadeController::FadeRoutine(bool fadeIn, bool destroyFader, bool /*unused*/, Callback callback,
                                                 bool callbackArgument, Action completion, float duration,
                                                 float delay) {
  EnsureFrameTimes();
  // Created before the delay, so the wait already counts as a running fade.
  RunningFade running;
  if (!engine::Mathf::Approximately(delay, 0.0f)) co_await engine::WaitForSeconds(delay);
  ScreenFader* fader = FindFader();
  if (fader == nullptr) {
    engine::Debug::LogError(engine::SceneManager::GetActiveScene().name() + std::string(framework_names::kNoFaderLog));
    co_return;
  }
  engine::Ref<ScreenFader> held(fader);
  fader->SetOverlayEnabled(true);
  const float from = fadeIn ? 0.0f : 1.0f;
  const float to = fadeIn ? 1.0f : 0.0f;
  const bool switchOffAtEnd = fadeIn;
  float elapsed = 0.0f;
  while (elapsed <= duration) {
    const float t = engine::Mathf::Clamp01(elapsed / duration);
    if (ScreenFader* live = held.get()) live->SetFade(from + (to - from) * t);
    // A long frame (the one a scene finishes loading in) advances the fade by no more
    // than an average frame, so no fade is skipped by one hitch.
    const float frame = engine::Time::deltaTime();
    elapsed += std::min(frame, GetAverageFrameTime());
    // The frame is added after the step is capped, so it cannot raise its own limit: with 1.0 s
    // over 50 frames, a 0.5 s frame advances the fade by 0.02 s, and only then does the mean rise
    // to 1.5 / 51, about 0.029 s.
    frameTimeSum_ += frame;
    ++frameTimeCount_;
    co_await engine::NextFrame{};
  }
  // The last step in the loop can fall short of the full duration, so the end value is set
  // outright.
  if (ScreenFader* live = held.get()) live->SetFade(to);
  // Ended before the callbacks, so code they run no longer counts this fade.
  running.End();
  if (completion) completion();
  if (callback) callback(callbackArgument);
  // Asked again because the callbacks may have destroyed the fader.
  ScreenFader* live = held.get();
  if (live == nullptr) co_return;
  if (switchOffAtEnd) live->SetOverlayEnabled(false);
  if (destroyFader) {
    engine::Object::Destroy(live->gameObject());
    fader_.reset();
  } else if (fadeIn) {
    live->SetOverlayEnabled(false);
  }
}

engine::Routine SceneFadeController::FlashRoutine(engine::Color32 from, engine::Color32 to, float duration) {
  float progress = 0.0f;
  const float rate = 1.0f / duration;
  FadeImageHolder* holder = flashOverlay_.get();
  if (holder != nullptr) holder->gameObject()->SetActive(true);
  engine::Ref<FadeImageHolder> held(holder);
  if (holder != nullptr) holder->SetColor(from);
  while (progress < 1.0f) {
    progress += rate * engine::Time::deltaTime();
    // Cubing keeps the start colour longer: halfway through, 0.5 gives 0.125, an eighth of the
    // way.
    const float eased = progress * progress * progress;
    if (FadeImageHolder* live = held.get()) live->SetColor(engine::Color32::Lerp(from, to, eased));
    co_await engine::NextFrame{};
  }
  if (FadeImageHolder* live = held.get()) live->SetColor(to);
}

void SceneFadeController::ShowFlashOverlay() {
  if (flashOverlay_.get() == nullptr) flashOverlay_ = engine::Object::FindObjectOfType<FadeImageHolder>();
  if (FadeImageHolder* overlay = flashOverlay_.get()) overlay->gameObject()->SetActive(true);
}
