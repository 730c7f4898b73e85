#pragma once
// The virtual buttons and axes a keyboard and mouse drive, whatever backend reported the
// keys: the frame's keys become the named buttons and axes the game reads
// (Input::GetButtonUp(Input::kBackButton), Input::GetAxis(Input::kHorizontal)).
// A button or axis the backend reported itself is kept as reported.
#include <span>

#include "engine/input/input_state.h"
#include "engine/input/key_code.h"

namespace engine {

struct ButtonBinding {
  const char* name;
  // Keys that hold the button; KeyCode::None ends the list early.
  KeyCode keys[3];
  // A mouse button that holds it too, or -1.
  int mouseButton = -1;
};

struct AxisBinding {
  const char* name;
  KeyCode positive;
  KeyCode negative;
};

// The fixed tables (tests and the README list them from here).
std::span<const ButtonBinding> ButtonBindings();
std::span<const AxisBinding> AxisBindings();

// Adds the bound buttons and axes to a frame a backend just wrote.
void ApplyInputBindings(InputState& frame);

}  // namespace engine
