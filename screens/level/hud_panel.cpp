/*
 * Runs the collection phase's clock as two coroutines side by side. Countdown plays the ticks and
 * cues, starts the collection after the lead ticks, and at the end stores the time and starts the
 * end sequence. Fill redraws the dial each frame from the hand's current angle instead of from the
 * tick count, so the hand is what links the two. In mode type 1 the clock runs without either call
 * to the game manager.
 */
#include "screens/level/hud_panel.h"

#include <cmath>
#include <numbers>

#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/profile_store.h"
#include "framework/scene_utils.h"
#include "framework/service_locator.h"

void HudPanel::OnEnable() {
  Manager();
  keepRunning_ = false;
}

// Looks the manager up again whenever the reference is empty, so callers must still test the
// result for null.
GameManager* HudPanel::Manager() {
  if (gameManager_.get() == nullptr) gameManager_ = ServiceLocator::Get<GameManager>();
  return gameManager_.get();
}

// Without a profile or a game definition the mode counts as 0, which takes the same path as any
// mode other than 1.
int HudPanel::ModeType() {
  ProfileStore* profile = ProfileStore::Instance();
  GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  return definition != nullptr ? definition->get_ModeType() : 0;
}

void HudPanel::set_Cues(dfPlayableBase* tick, dfPlayableBase* first, dfPlayableBase* second) {
  tickAnimation_ = tick;
  firstCue_ = first;
  secondCue_ = second;
}

engine::Coroutine HudPanel::StartSequence() { return StartCoroutine(Countdown()); }

void HudPanel::ResetFill() {
  if (engine::ui::Image* image = fillImage_.get()) image->set_fillAmount(0.0f);
}

void HudPanel::StopTweens() {
  // Only the second cue's object is switched off here, because Countdown switches it on just
  // before playing it.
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

engine::Routine HudPanel::Countdown() {
  // Cue ticks are counted from the end of the lead. With the defaults the total is 15 + 60 = 75,
  // and the cues fall on ticks 20 + 15 = 35 and 40 + 15 = 55.
  const int total = mainTicks_ + leadTicks_;
  counter_ = total;
  const int firstCueAt = firstCueTick_ + leadTicks_;
  const int secondCueAt = secondCueTick_ + leadTicks_;
  engine::Quaternion handRotation;
  if (engine::Transform* hand = clockHand_.get()) {
    handRotation = hand->rotation();
    // The hand is set ahead by the lead: 15 ticks of 6 degrees make 90.
    hand->set_localEulerAngles({0.0f, 0.0f, kDegreesPerTick * static_cast<float>(leadTicks_)});
  }
  co_await engine::WaitForSeconds(kFirstWaitSeconds);
  // Not awaited, so the fill advances every frame while this routine sleeps between ticks.
  StartCoroutine(Fill(leadTicks_, total));
  int tick = 0;
  float startTime = 0.0f;
  if (tick < total) {
    co_await engine::WaitForSeconds(kTickSeconds);
    while (true) {
      if (dfPlayableBase* animation = tickAnimation_.get()) animation->Play();
      SceneUtils::PlaySoundByName(kTickSound, false, nullptr, 0.5f);
      --counter_;
      // Ticks count from 0, so with a lead of 15 the collection starts on the sixteenth tick, and
      // the collection time is measured from here.
      if (ModeType() != 1 && tick == leadTicks_) {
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
      // While keepRunning_ is set the clock ticks on past the total, until the objective is
      // reached or the flag is cleared.
      if (tick >= total && !keepRunning_) break;
      co_await engine::WaitForSeconds(kTickSeconds);
    }
  }
  if (ProfileStore* profile = ProfileStore::Instance()) profile->set_CollectionTime(engine::Time::time() - startTime);
  co_await engine::WaitForSeconds(kTickSeconds);
  if (engine::Mathf::Approximately(static_cast<float>(mainTicks_), 60.0f)) {
    if (engine::Transform* hand = clockHand_.get()) hand->set_rotation(handRotation);
  }
  // Cues and sounds are silenced before the shake and the end sound, since StopAll coming later
  // would cut that sound off too.
  StopTweens();
  if (AudioManager* audio = AudioManager::Instance()) audio->StopAll();
  engine::Tween::ShakePosition(gameObject(), engine::TweenArgs{{engine::TweenOption::kX, 0.1f},
                                                               {engine::TweenOption::kY, 0.01f},
                                                               {engine::TweenOption::kTime, 5.0f}});
  SceneUtils::PlaySoundByName(kEndSound, false, nullptr, 0.0f);
  if (ModeType() != 1) {
    if (GameManager* manager = Manager()) manager->StartPhaseSequence();
  }
}

engine::Routine HudPanel::Fill(int lead, int total) {
  constexpr float kPhase = 1.4137167f;
  constexpr float kWobble = 0.01f;
  const float runTime = static_cast<float>(total) + 2.0f;
  // With the default lead of 15 the dial starts to fill after 16.5 s, and the limit that separates
  // an empty dial from a full one is 35 s.
  const float fillStart = static_cast<float>(lead) + kFirstWaitSeconds;
  const float fullTurnLimit = static_cast<float>(lead) + 20.0f;
  float elapsed = 0.0f;
  while (true) {
    engine::ui::Image* image = fillImage_.get();
    if (elapsed >= runTime) {
      if (image != nullptr) image->set_fillAmount(1.0f);
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    engine::Transform* hand = clockHand_.get();
    if (elapsed > fillStart && hand != nullptr && image != nullptr) {
      const float z = hand->localEulerAngles().z;
      // The angle falls as the hand advances, so z = 270 gives 90 / 360 = 0.25 of the dial.
      const float e = engine::Mathf::Clamp01((360.0f - z) / 360.0f);
      float fill = e;
      // Around the top the angle wraps and a full dial looks like an empty one. Elapsed time
      // decides: a small share after the limit counts as full, a large share before it as empty.
      if (e < 0.2f && elapsed > fullTurnLimit) {
        fill = 1.0f;
      } else if (e > 0.8f && elapsed < fullTurnLimit) {
        fill = 0.0f;
      }
      // Adds a small bulge that repeats every quarter of the dial. A fill of 0.125 gives
      // sin(0.314), about 0.31, and so adds about 0.003; negative waves are clamped away and the
      // most it can add is 0.01.
      const float g = std::fmod(fill, 0.25f);
      const float wave = std::sin(2.0f * (4.0f * g * std::numbers::pi_v<float> - kPhase));
      image->set_fillAmount(fill + engine::Mathf::Lerp(0.0f, kWobble, engine::Mathf::Clamp01(wave)));
    }
    co_await engine::NextFrame{};
  }
}
