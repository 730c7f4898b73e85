#pragma once
// Set while any screen fade runs; screen input handlers ignore input meanwhile.
//
// Fades overlap (a loading screen fades out while the next scene's fade starts), so
// the flag is a count of running fades: each fade adds one when it starts and takes
// one off when it ends, finds no fader or is disposed. set_IsRunning(true) is one more
// running fade; set_IsRunning(false) from a waking fader clears them all, since a new
// scene starts with no fade of its own running.
#include "engine/static_reset.h"

class ScreenTransition {
 public:
  static bool get_IsRunning() { return running_ > 0; }
  static void set_IsRunning(bool value) {
    if (value) {
      ++running_;
    } else {
      running_ = 0;
    }
  }
  // A fade that started ends (never below 0).
  static void EndFade() {
    if (running_ > 0) --running_;
  }
  static int RunningFades() { return running_; }
  // No fade outlives its run (a player's teardown does this).
  static void Reset() { running_ = 0; }

 private:
  inline static int running_ = 0;
};

inline const bool kScreenTransitionResetRegistered = (engine::StaticReset::Register(&ScreenTransition::Reset), true);
