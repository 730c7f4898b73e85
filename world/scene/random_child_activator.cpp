#include "world/scene/random_child_activator.h"

#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/audio_manager.h"
#include "framework/scene_utils.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_control.h"

void RandomChildActivator::Start() {
  if (auto* control = GetComponent<dfControl>()) control->set_IsVisible(true);
  if (running_) return;
  SetRunning(true);
  // A pass ended this frame still has its routine parked until the frame's end, where it
  // goes on with the new pass: a second one would advance the pass twice a frame.
  if (running_ && !pass_.isRunning()) pass_ = StartCoroutine(Pass());
}

void RandomChildActivator::SetRunning(bool run) {
  progress_ = 0.0f;
  if (WaypointPath* path = currentPath_.get()) path->gameObject()->SetActive(false);
  currentPath_ = engine::Ref<WaypointPath>();
  elapsed_ = 0.0f;
  running_ = run;
  if (!run) {
    if (hideWhenDone) gameObject()->SetActive(false);
    return;
  }
  if (!PickPath()) {
    running_ = false;
    return;
  }
  soundSource_ = engine::Ref<engine::AudioSource>(SceneUtils::PlaySoundByName(soundName, false, nullptr, 1.0f));
}

bool RandomChildActivator::PickPath() {
  mirrored_ = engine::Random::Range(0, 2) > 0;
  auto* sprite = GetComponent<dfSprite>();
  if (sprite == nullptr) {
    engine::Debug::LogError("RandomChildActivator needs a dfSprite to mirror: " + gameObject()->name());
    return false;
  }
  sprite->set_Flip(mirrored_ ? dfSpriteFlip::FlipHorizontal : dfSpriteFlip::None);
  const std::vector<engine::Ref<WaypointPath>>& set = mirrored_ ? mirroredPaths : plainPaths;
  if (!set.empty()) currentPath_ = set[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(set.size())))];
  WaypointPath* path = currentPath_.get();
  if (path == nullptr) {
    engine::Debug::LogWarning(std::string("RandomChildActivator has no path in its ") +
                              (mirrored_ ? "mirrored" : "plain") + " set: " + gameObject()->name());
    return false;
  }
  path->gameObject()->SetActive(true);
  return true;
}

void RandomChildActivator::Advance() {
  elapsed_ += engine::Time::deltaTime();
  // A pass of no duration (or a negative one from the scene's data) is over at once; the
  // division would give NaN in a frame without elapsed time, or never reach the end.
  progress_ = duration > 0.0f ? engine::Mathf::Clamp01(elapsed_ / duration) : 1.0f;
  if (engine::Mathf::Approximately(progress_, 1.0f)) SetRunning(false);
  // The frame that ends the pass keeps the position of the frame before.
  if (WaypointPath* path = currentPath_.get()) transform()->set_position(path->GetPoint(progress_));
}

void RandomChildActivator::PlaySound() {
  engine::AudioSource* source = soundSource_.get();
  AudioManager* audio = AudioManager::Instance();
  if (source != nullptr && audio != nullptr) audio->StopSource(source);
}

engine::Routine RandomChildActivator::Pass() {
  while (running_ && currentPath_) {
    Advance();
    co_await engine::WaitForEndOfFrame{};
  }
}
