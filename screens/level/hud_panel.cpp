#include "screens/level/hud_panel.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/orientation_watcher.h"
#include "framework/profile_store.h"
#include "framework/scene_utils.h"
#include "framework/service_locator.h"
#include "screens/level/level_screen_names.h"

namespace {

// The mode in which the HUD only counts: no collection start or end sequence of its own.
constexpr int kCountOnlyMode = 1;

int ModeType() {
  ProfileStore* profile = ProfileStore::Instance();
  GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  return definition != nullptr ? definition->get_ModeType() : 0;
}

}  // namespace

engine::Coroutine HudPanel::StartSequence() {
  if (countdown_.isRunning()) return countdown_;
  countdown_ = StartCoroutine(Countdown());
  return countdown_;
}

void HudPanel::ResetFill() {
  if (engine::ui::Image* fill = fillImage_.get()) fill->set_fillAmount(0.0f);
}

void HudPanel::StopTweens() {
  if (dfPlayableBase* second = secondCue_.get()) {
    second->gameObject()->SetActive(false);
    second->Stop();
    second->Reset();
  }
  if (dfPlayableBase* first = firstCue_.get()) {
    first->Stop();
    first->Reset();
  }
}

void HudPanel::Start() {
  if (auto* slide = slideTween_.get()) {
    shownPlace_ = slide->get_EndValue();
    hiddenPlace_ = slide->get_StartValue();
  }
}

void HudPanel::OnEnable() {
  Manager();
  keepRunning_ = false;
  OrientationWatcher::add_OrientationChanged(this, &HudPanel::OnOrientationChanged);
}

void HudPanel::OnDisable() { OrientationWatcher::remove_OrientationChanged(this, &HudPanel::OnOrientationChanged); }

GameManager* HudPanel::Manager() {
  GameManager* cached = gameManager_.get();
  if (cached == nullptr) {
    cached = ServiceLocator::Get<GameManager>();
    gameManager_ = cached;
  }
  return cached;
}

void HudPanel::OnOrientationChanged(engine::DeviceOrientation orientation) {
  engine::Vector2 target;
  if (orientation == engine::DeviceOrientation::LandscapeRight) {
    target = shownPlace_ - engine::Vector2(kLandscapeRightShift, 0.0f);
  } else if (orientation == engine::DeviceOrientation::LandscapeLeft) {
    target = shownPlace_;
  } else {
    return;
  }
  // A panel still at its hidden place stays there; the slide later brings it to the
  // adjusted place.
  if (engine::ui::RectTransform* rect = panelRect_.get(); rect != nullptr && rect->anchoredPosition() != hiddenPlace_)
    rect->set_anchoredPosition(target);
  if (auto* slide = slideTween_.get()) slide->set_EndValue(target);
}

engine::Routine HudPanel::Countdown() {
  if (ProfileStore* profile = ProfileStore::Instance()) {
    leadTicks_ = profile->get_ClockOffset();
    mainTicks_ = profile->get_ClockDuration();
    firstCueTick_ = profile->get_ClockMarkA();
    secondCueTick_ = profile->get_ClockMarkB();
  }
  const int total = mainTicks_ + leadTicks_;
  counter_ = total;
  const int firstCueAt = firstCueTick_ + leadTicks_;
  const int secondCueAt = secondCueTick_ + leadTicks_;
  engine::Quaternion handRotation = engine::Quaternion::identity;
  if (engine::Transform* hand = clockHand_.get()) {
    handRotation = hand->rotation();
    hand->set_localEulerAngles({0.0f, 0.0f, degreesPerTick_ * static_cast<float>(leadTicks_)});
  }
  co_await engine::WaitForSeconds(1.5f);

  StartCoroutine(Fill(leadTicks_, total));
  int tick = 0;
  float startTime = 0.0f;
  if (tick < total) {
    co_await engine::WaitForSeconds(1.0f);
    for (;;) {
      if (dfPlayableBase* animation = tickAnimation_.get()) animation->Play();
      SceneUtils::PlaySoundByName(kHudTickSound, false, nullptr, 0.5f);
      --counter_;
      const int mode = ModeType();
      if (mode != kCountOnlyMode && tick == leadTicks_) {
        if (GameManager* manager = Manager()) manager->StartCollection();
        startTime = engine::Time::time();
      }
      if (tick == secondCueAt) {
        if (dfPlayableBase* second = secondCue_.get()) {
          second->gameObject()->SetActive(true);
          second->Play();
        }
      }
      if (tick == firstCueAt) {
        if (dfPlayableBase* first = firstCue_.get()) first->Play();
      }
      GameManager* manager = Manager();
      if (manager != nullptr && manager->get_ObjectiveReached()) break;
      ++tick;
      if (tick >= total && !keepRunning_) break;
      co_await engine::WaitForSeconds(1.0f);
    }
  }

  if (ProfileStore* profile = ProfileStore::Instance()) profile->set_CollectionTime(engine::Time::time() - startTime);
  co_await engine::WaitForSeconds(1.0f);

  if (engine::Mathf::Approximately(static_cast<float>(mainTicks_), 60.0f)) {
    if (engine::Transform* hand = clockHand_.get()) hand->set_rotation(handRotation);
  }
  StopTweens();
  if (AudioManager* audio = AudioManager::Instance()) audio->StopAll();
  engine::Tween::ShakePosition(gameObject(), engine::TweenArgs{{engine::TweenOption::kAmount, engine::Vector3(0.1f, 0.01f, 0.0f)},
                                                                {engine::TweenOption::kTime, 5.0f}});
  SceneUtils::PlaySoundByName(kHudEndSound, false, nullptr, 0.0f);
  if (ModeType() != kCountOnlyMode) {
    if (GameManager* manager = Manager()) manager->StartPhaseSequence();
  }
}

engine::Routine HudPanel::Fill(int leadTicks, int totalTicks) {
  constexpr float kPhase = 1.4137167f;
  constexpr float kPi = 3.14159265f;
  float elapsed = 0.0f;
  const float runTime = static_cast<float>(totalTicks) + 2.0f;
  const float fillStart = static_cast<float>(leadTicks) + 1.5f;
  const float fullTurnLimit = static_cast<float>(leadTicks) + 20.0f;
  for (;;) {
    engine::ui::Image* image = fillImage_.get();
    if (elapsed >= runTime) {
      if (image != nullptr) image->set_fillAmount(1.0f);
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    engine::Transform* hand = clockHand_.get();
    if (elapsed > fillStart && hand != nullptr && image != nullptr) {
      const float z = engine::Mathf::Repeat(hand->localEulerAngles().z, 360.0f);
      const float e = engine::Mathf::Clamp01((360.0f - z) / 360.0f);
      float fill = e;
      // Near the top of the dial the fill waits for the full-turn limit.
      if (e < 0.2f && elapsed > fullTurnLimit) {
        fill = 1.0f;
      } else if (e > 0.8f && elapsed < fullTurnLimit) {
        fill = 0.0f;
      }
      const float g = std::fmod(fill, 0.25f);
      const float wobble = engine::Mathf::Lerp(0.0f, 0.01f, engine::Mathf::Clamp01(std::sin(2.0f * (4.0f * g * kPi - kPhase))));
      image->set_fillAmount(fill + wobble);
    }
    co_await engine::NextFrame{};
  }
}
