/*
 * Works as a test double for a tween: Run goes through Play and so counts as a play, repeated
 * calls keep counting, and Reset leaves the flag and both counters untouched.
 */
#pragma once
// A screen's animation that records what it is asked to do.
#include <string>

#include "ui/tweens/df_playable_base.h"

class RecordingPlayable : public dfPlayableBase {
 public:
  const std::u16string& get_TweenName() const override { return name; }
  void set_TweenName(std::u16string value) override { name = std::move(value); }
  bool get_IsPlaying() const override { return playing; }
  void Play() override { playing = true, ++plays; }
  void Run() override { Play(); }
  void Stop() override { playing = false, ++stops; }
  void Reset() override {}

  std::u16string name;
  bool playing = false;
  int plays = 0;
  int stops = 0;
};
