#pragma once
// Starts its player (a sound that plays once) and moves on to the menu when the player
// has finished, when any key is held or the screen touched, or, with input not
// accepted, after a short delay. The skip-intro setting moves on at once.
#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

class ContinuePrompt : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;
  // Loads the menu through the scene-loading manager, once.
  void Continue();

  bool get_Armed() const { return armed_; }
  bool get_Continued() const { return continued_; }

  // Scene data.
  void set_PromptActive(bool value) { promptActive_ = value; }
  void set_AcceptInput(bool value) { acceptInput_ = value; }
  void set_Delay(float seconds) { delay_ = seconds; }
  void set_Player(engine::AudioSource* player) { player_ = player; }

 private:
  bool promptActive_ = true;
  bool armed_ = false;
  float deadline_ = 0.0f;
  bool acceptInput_ = true;
  float delay_ = 0.05f;
  engine::Ref<engine::AudioSource> player_;
  bool continued_ = false;
  bool playerMissingLogged_ = false;
};
