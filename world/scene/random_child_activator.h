#pragma once
// Sends its object once along a waypoint path picked at random, over a fixed duration,
// with a sound. A coin toss picks one of two sets of paths; the object's sprite is
// mirrored for the first set, so one picture crosses either way. At the end the path's
// object is switched off and, when asked, the runner's own object too. The engine starts
// a pass; the shelter session starts it again through Start and silences it through
// PlaySound.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "world/paths/waypoint_path.h"

class RandomChildActivator : public engine::Behaviour {
 public:
  static constexpr char16_t kDefaultSoundName[] = u"ambient_pass";

  std::vector<engine::Ref<WaypointPath>> mirroredPaths;
  std::vector<engine::Ref<WaypointPath>> plainPaths;
  // Seconds of one pass.
  float duration = 5.0f;
  bool hideWhenDone = false;
  std::u16string soundName = kDefaultSoundName;

  // Shows the object's toolkit control; starts a pass unless one is under way.
  void Start() override;
  // Ends the current pass and, with `run`, begins a new one on a new path. A pass that
  // cannot begin (no path in the chosen set, no sprite to mirror) is logged and leaves
  // the runner idle, so a later Start can try again.
  void SetRunning(bool run);
  // Tosses the coin, mirrors the sprite, picks and switches on the path; false when no
  // pass can run.
  bool PickPath();
  // One frame of the pass.
  void Advance();
  // Stops the pass's sound, if it still plays; starts none.
  void PlaySound();

  WaypointPath* get_CurrentPath() const { return currentPath_.get(); }
  bool get_Mirrored() const { return mirrored_; }
  bool get_Running() const { return running_; }
  float get_Progress() const { return progress_; }
  // The source of the current pass's sound; null when none plays.
  engine::AudioSource* get_SoundSource() const { return soundSource_.get(); }

 private:
  engine::Routine Pass();

  // The pass routine, which runs on while a new pass follows one stopped this frame.
  engine::Coroutine pass_;
  engine::Ref<WaypointPath> currentPath_;
  engine::Ref<engine::AudioSource> soundSource_;
  bool mirrored_ = true;
  bool running_ = false;
  float elapsed_ = 0.0f;
  float progress_ = 0.0f;
};
