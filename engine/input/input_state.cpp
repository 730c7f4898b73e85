#include "engine/input/input_state.h"

namespace engine {

void InputState::Clear() {
  keysHeld.reset();
  keysDown.reset();
  keysUp.reset();
  mouseHeld = mouseDown = mouseUp = 0;
  mousePosition = Vector3{};
  mouseScrollDelta = Vector2{};
  axes.clear();
  buttonsHeld.clear();
  buttonsDown.clear();
  buttonsUp.clear();
  inputString.clear();
  touches.clear();
}

}  // namespace engine
