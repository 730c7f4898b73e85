#pragma once
// Set while a screen fade runs; screen input handlers ignore input meanwhile.
#include "engine/static_reset.h"

class ScreenTransition {
 public:
  static bool get_IsRunning() { return running_; }
  static void set_IsRunning(bool value) { running_ = value; }
  // No fade outlives its run (a player's teardown does this).
  static void Reset() { running_ = false; }

 private:
  inline static bool running_ = false;
};

inline const bool kScreenTransitionResetRegistered = (engine::StaticReset::Register(&ScreenTransition::Reset), true);
