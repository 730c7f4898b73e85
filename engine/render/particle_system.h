#pragma once
// The particle system stand-in: no particles are simulated or drawn, only the state the
// game reads and sets. A played system runs for its duration and, looping, starts again;
// emission can be switched off while it runs. It is alive while it plays or, after it
// stopped or ran out, while its last particles would still live (startLifetime).
// Playing with children plays the systems below it on active objects, and only those
// count towards its being alive; stopping with children stops every one below it. A system set
// to play on awake starts each time it is enabled (its object activated), as effect
// prefabs and their pooled copies expect.
#include "engine/behaviour.h"

namespace engine {

class ParticleSystem final : public Behaviour {
 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem&) = default;

  bool loop() const { return loop_; }
  void set_loop(bool value) { loop_ = value; }
  float duration() const { return duration_; }
  void set_duration(float value) { duration_ = value > 0.05f ? value : 0.05f; }
  float startLifetime() const { return startLifetime_; }
  void set_startLifetime(float value) { startLifetime_ = value < 0.0f ? 0.0f : value; }
  bool emissionEnabled() const { return emissionEnabled_; }
  void set_emissionEnabled(bool value) { emissionEnabled_ = value; }
  // Off unless scene data sets it.
  bool playOnAwake() const { return playOnAwake_; }
  void set_playOnAwake(bool value) { playOnAwake_ = value; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  bool isPlaying() const { return playing_; }
  // Playing and emitting.
  bool isEmitting() const { return playing_ && emissionEnabled_; }
  bool IsAlive(bool withChildren = true) const;
  // Seconds into the current cycle.
  float time() const { return time_; }
  // How often Play started it (tests and diagnostics).
  int playCount() const { return playCount_; }

  void OnEnable() override;
  void Update() override;

 private:
  bool loop_ = true;
  float duration_ = 5.0f;
  float startLifetime_ = 5.0f;
  bool emissionEnabled_ = true;
  bool playOnAwake_ = false;
  bool playing_ = false;
  float time_ = 0.0f;
  // Seconds left for the last particles after it stopped emitting.
  float fading_ = 0.0f;
  int playCount_ = 0;
};

}  // namespace engine
