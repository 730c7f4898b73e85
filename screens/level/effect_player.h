#pragma once
// Fires a set of particle effects, a sound, an achievement and its Played event once the
// watched object has moved more than the threshold from where it was at start (checked
// every half second after the first second).
#include <string>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/render/particle_system.h"
#include "engine/routine.h"

class EffectPlayer : public engine::Behaviour {
 public:
  using PlayedHandler = engine::Event<>;

  static constexpr float kFirstWait = 1.0f;
  static constexpr float kCheckInterval = 0.5f;

  PlayedHandler Played;
  template <class... Handler>
  PlayedHandler::Token add_Played(Handler&&... handler) {
    return Played.AddListener(std::forward<Handler>(handler)...);
  }
  template <class... Handler>
  void remove_Played(Handler&&... handler) {
    Played.RemoveListener(std::forward<Handler>(handler)...);
  }

  void Start() override;
  // Unlocks the achievement, shows and plays the effects, plays the sound, raises Played.
  void Play();

  // Scene data.
  void set_WatchedObject(engine::GameObject* value) { watched_ = value; }
  void set_Effects(std::vector<engine::Ref<engine::ParticleSystem>> value) { effects_ = std::move(value); }
  void set_SoundName(std::u16string value) { soundName_ = std::move(value); }
  void set_AchievementId(std::u16string value) { achievementId_ = std::move(value); }
  void set_MoveThreshold(float value) { moveThreshold_ = value; }

 private:
  engine::Routine WatchForMove();

  engine::Ref<engine::GameObject> watched_;
  std::vector<engine::Ref<engine::ParticleSystem>> effects_;
  std::u16string soundName_;
  std::u16string achievementId_;
  float moveThreshold_ = 0.5f;
};
