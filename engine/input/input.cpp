/*
 * Keeps one process-wide backend and one frame of input state, from which the queries answer. Poll
 * runs the frame through the backend, the touch-to-mouse simulation, the key bindings and the
 * touch screen keyboard, in that order, so each step sees what the earlier ones wrote. Queries
 * read the stored frame and do not sample the device again. Nothing here locks, so polling and
 * querying belong on the same thread.
 */
#include "engine/input/input.h"

#include "engine/input/touch_screen_keyboard.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/input/input_bindings.h"
#include "engine/input/input_error.h"
#include "engine/player.h"
#include "engine/time.h"

namespace engine {

namespace {

struct InputGlobals {
  std::unique_ptr<InputBackend> backend;
  InputState frame;
  bool simulateMouseWithTouches = true;
};

// Built on first use, so static initialisers in other source files can call Input whatever order
// they run in.
InputGlobals& G() {
  static InputGlobals globals;
  return globals;
}

// The key queries test this before they touch the bitsets, because bitset::test throws for a
// position past the end. Code 0 is refused as well, so such keys read as not pressed.
bool ValidKey(KeyCode key) {
  const int code = static_cast<int>(key);
  return code > 0 && code < kKeyCodeCount;
}

bool ValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The first finger drives the left button, as a device without a mouse would report,
// unless the backend already reported the mouse this frame.
void SimulateMouseFromTouch(InputState& frame) {
  // Any mouse bit from the backend, even a lone release, turns the simulation off for this frame,
  // so the two sources never mix.
  if (frame.touches.empty() || frame.mouseHeld != 0 || frame.mouseDown != 0 || frame.mouseUp != 0) return;
  const Touch& touch = frame.touches.front();
  frame.mousePosition = Vector3(touch.position.x, touch.position.y, 0.0f);
  switch (touch.phase) {
    case TouchPhase::Began:
      // The first frame of a touch is both down and held, so code that checks either one sees the
      // press.
      frame.mouseDown |= 1u;
      frame.mouseHeld |= 1u;
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      frame.mouseHeld |= 1u;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // The held bit stays clear here: the frame of the release reports up without held, and a
      // cancelled touch releases the button just as a lifted finger does.
      frame.mouseUp |= 1u;
      break;
  }
}

}  // namespace

std::unique_ptr<InputBackend> Input::SetBackend(std::unique_ptr<InputBackend> backend) {
  // After the swap the parameter owns the old backend, which is handed back to the caller;
  // dropping the result destroys it. The frame is cleared so that keys held under the old backend
  // do not stay held under the new one.
  std::swap(G().backend, backend);
  G().frame.Clear();
  return backend;
}

InputBackend* Input::backend() { return G().backend.get(); }

void Input::Poll(float unscaledDeltaTime) {
  InputGlobals& g = G();
  // Without a backend the frame is left as it is, and neither the bindings nor the touch screen
  // keyboard run.
  if (g.backend == nullptr) return;
  g.backend->Poll(g.frame, unscaledDeltaTime);
  // This must come before the bindings, which read the mouse bits: a finger that begins a touch
  // sets bit 0, and the binding then reports Fire1 as down and held in the same frame.
  if (g.simulateMouseWithTouches) SimulateMouseFromTouch(g.frame);
  ApplyInputBindings(g.frame);
  TouchScreenKeyboard::ProcessInput(g.frame);
}

std::uint64_t Input::InstallPollHook(Player& player) {
  return player.AddFrameHook(FramePhase::Input, [] { Poll(Time::unscaledDeltaTime()); });
}

void Input::Reset() {
  InputGlobals& g = G();
  g.backend.reset();
  g.frame.Clear();
  g.simulateMouseWithTouches = true;
  TouchScreenKeyboard::Reset();
}

bool Input::GetKey(KeyCode key) { return ValidKey(key) && G().frame.keysHeld.test(static_cast<std::size_t>(key)); }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && G().frame.keysDown.test(static_cast<std::size_t>(key)); }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && G().frame.keysUp.test(static_cast<std::size_t>(key)); }
bool Input::anyKey() { return G().frame.keysHeld.any() || G().frame.mouseHeld != 0; }
bool Input::anyKeyDown() { return G().frame.keysDown.any() || G().frame.mouseDown != 0; }

float Input::GetAxisRaw(std::string_view axisName) {
  // Reported axes come first, so a backend or binding that supplies a value overrides the
  // fallbacks below. The first entry wins if a name occurs twice.
  for (const auto& [name, value] : G().frame.axes) {
    if (name == axisName) return value;
  }
  if (axisName == kMouseScrollWheel) return G().frame.mouseScrollDelta.y;
  if (axisName == kHorizontal || axisName == kVertical) return 0.0f;
  if (axisName == kGamepadLeftX || axisName == kGamepadLeftY || axisName == kGamepadRightX ||
      axisName == kGamepadRightY) {
    return 0.0f;
  }
  throw InputError::UnknownAxis(axisName);
}

// No smoothing: the game reads axes as the device reports them.
float Input::GetAxis(std::string_view axisName) { return GetAxisRaw(axisName); }

bool Input::GetButton(std::string_view name) { return Contains(G().frame.buttonsHeld, name); }
bool Input::GetButtonDown(std::string_view name) { return Contains(G().frame.buttonsDown, name); }
bool Input::GetButtonUp(std::string_view name) { return Contains(G().frame.buttonsUp, name); }

// The shift binds tighter than the mask. With mouseHeld 5 (binary 101), button 2 gives 1 and
// button 1 gives 0. The range check runs first because shifting by a negative count is undefined.
bool Input::GetMouseButton(int button) { return ValidButton(button) && (G().frame.mouseHeld >> button & 1u) != 0; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && (G().frame.mouseDown >> button & 1u) != 0; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && (G().frame.mouseUp >> button & 1u) != 0; }
Vector3 Input::mousePosition() { return G().frame.mousePosition; }
Vector2 Input::mouseScrollDelta() { return G().frame.mouseScrollDelta; }

const std::u16string& Input::inputString() { return G().frame.inputString; }

int Input::touchCount() { return static_cast<int>(G().frame.touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = G().frame.touches;
  // The size is cast to int so that a negative index is compared as a signed number.
  if (index < 0 || index >= static_cast<int>(touches.size())) throw std::out_of_range("Input::GetTouch: index out of bounds");
  return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return G().frame.touches; }
bool Input::touchSupported() { return G().backend != nullptr; }

bool Input::simulateMouseWithTouches() { return G().simulateMouseWithTouches; }
void Input::set_simulateMouseWithTouches(bool value) { G().simulateMouseWithTouches = value; }

const InputState& Input::state() { return G().frame; }

}  // namespace engine
