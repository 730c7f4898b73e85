#pragma once
// A playable for tests: plays until stopped and counts its plays, stops and resets.
#include <string>

#include "ui/tweens/df_playable_base.h"

namespace test_support {

class CountingPlayable final : public dfPlayableBase {
 public:
  const std::u16string& get_TweenName() const override { return name; }
  void set_TweenName(std::u16string value) override { name = std::move(value); }
  bool get_IsPlaying() const override { return playing; }
  void Play() override {
    ++plays;
    playing = true;
  }
  void Run() override { Play(); }
  void Stop() override {
    ++stops;
    playing = false;
  }
  void Reset() override {
    ++resets;
    playing = false;
  }

  std::u16string name;
  bool playing = false;
  int plays = 0;
  int stops = 0;
  int resets = 0;
};

}  // namespace test_support
