#pragma once
// Source of input for engine::Input: a window backend, the scripted backend of tests,
// or nothing (headless runs see no input).
#include "engine/input/input_state.h"

namespace engine {

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Writes this frame's input into `frame` (which holds the previous frame's values on
  // entry). `unscaledDeltaTime` is the real time since the previous poll.
  virtual void Poll(InputState& frame, float unscaledDeltaTime) = 0;
};

}  // namespace engine
