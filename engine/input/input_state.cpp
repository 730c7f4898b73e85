/*
 * Empties an input record, or copies a collected one into a frame and then drops the parts that
 * may be reported only once.
 */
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

void InputState::HandOver(InputState& frame) {
  frame.keysHeld = keysHeld;
  frame.keysDown = keysDown;
  frame.keysUp = keysUp;
  frame.mouseHeld = mouseHeld;
  frame.mouseDown = mouseDown;
  frame.mouseUp = mouseUp;
  frame.mousePosition = mousePosition;
  frame.mouseScrollDelta = mouseScrollDelta;
  frame.axes = axes;
  frame.buttonsHeld = buttonsHeld;
  frame.buttonsDown = buttonsDown;
  frame.buttonsUp = buttonsUp;
  frame.inputString = inputString;

  // Held keys and buttons, axes and the mouse position stay, as they describe a lasting state: a
  // key kept down is held again in the next frame without a second down edge.
  keysDown.reset();
  keysUp.reset();
  mouseDown = mouseUp = 0;
  mouseScrollDelta = Vector2{};
  buttonsDown.clear();
  buttonsUp.clear();
  inputString.clear();
}

}  // namespace engine
