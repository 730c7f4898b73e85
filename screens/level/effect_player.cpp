/*
 * Silences its effects at start, then a coroutine polls the watched object and calls Play once
 * when it has moved far enough.
 */
#include "screens/level/effect_player.h"

#include "engine/math/vector3.h"
#include "engine/transform.h"
#include "framework/scene_utils.h"
#include "framework/settings_manager.h"

void EffectPlayer::Start() {
  for (const auto& effect : effects_) {
    if (engine::ParticleSystem* system = effect.get()) {
      system->gameObject()->SetActive(false);
      system->Stop(true);
    }
  }
  StartCoroutine(WatchForMove());
}

engine::Routine EffectPlayer::WatchForMove() {
  engine::GameObject* watched = watched_.get();
  if (watched == nullptr) co_return;
  // Taken before the first wait, so movement during that second counts too.
  const engine::Vector3 start = watched->transform()->position();
  co_await engine::WaitForSeconds(kFirstWait);
  for (;;) {
    co_await engine::WaitForSeconds(kCheckInterval);
    // Fetched again after each wait, since the object may have been destroyed meanwhile.
    watched = watched_.get();
    if (watched == nullptr) co_return;
    // Straight-line distance from the start, not path length: with a threshold of 0.5, going 0.4
    // out and back never fires.
    if (engine::Vector3::Distance(watched->transform()->position(), start) > moveThreshold_) {
      Play();
      co_return;
    }
  }
}

void EffectPlayer::Play() {
  if (!achievementId_.empty()) {
    if (SettingsManager* settings = SettingsManager::Instance()) settings->get_Achievements().UnlockAchievement(achievementId_);
  }
  for (const auto& effect : effects_) {
    if (engine::ParticleSystem* system = effect.get()) {
      // Start deactivated these objects, so they must be active again before they can play.
      system->gameObject()->SetActive(true);
      system->Play(true);
    }
  }
  if (!soundName_.empty()) SceneUtils::PlaySoundByName(soundName_, false, transform(), 0.0f);
  Played.Invoke();
}
