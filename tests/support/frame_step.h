#pragma once
// Player options with a chosen headless frame length, so a test's waits land on frames.
#include "engine/player.h"

namespace test_support {

inline engine::PlayerOptions FrameStep(double seconds) {
  engine::PlayerOptions options;
  options.frameStep = seconds;
  return options;
}

}  // namespace test_support
