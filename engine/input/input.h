#pragma once
// The engine's input queries. Answers come from the frame state that the installed
// backend wrote at the start of the frame (Input::Poll, run by the frame loop's input
// phase), so every query within one frame agrees.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_backend.h"
#include "engine/input/input_state.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Player;

class Input {
 public:
  // Names of the axes that exist in every configuration.
  static constexpr std::string_view kHorizontal = "Horizontal";
  static constexpr std::string_view kVertical = "Vertical";
  static constexpr std::string_view kMouseScrollWheel = "Mouse ScrollWheel";
  // A gamepad's sticks, -1..1 with y up (0 while no gamepad reports them).
  static constexpr std::string_view kGamepadLeftX = "Gamepad Left X";
  static constexpr std::string_view kGamepadLeftY = "Gamepad Left Y";
  static constexpr std::string_view kGamepadRightX = "Gamepad Right X";
  static constexpr std::string_view kGamepadRightY = "Gamepad Right Y";
  // Virtual buttons the keyboard drives (engine/input/input_bindings.h): the back
  // button (Escape), confirming (Return, Enter, Space) and acting (Left Ctrl, left mouse).
  static constexpr std::string_view kBackButton = "Cancel";
  static constexpr std::string_view kSubmitButton = "Submit";
  static constexpr std::string_view kFireButton = "Fire1";

  // Installs the source of input (null: no input at all) and forgets the current frame.
  // Returns the previous backend.
  static std::unique_ptr<InputBackend> SetBackend(std::unique_ptr<InputBackend> backend);
  static InputBackend* backend();
  // Samples the backend for a new frame. Called once per frame before any update.
  static void Poll(float unscaledDeltaTime);
  // Makes `player` poll the backend in its input phase every frame, with the frame's
  // unscaled delta time. Returns the hook id (Player::RemoveFrameHook undoes it).
  static std::uint64_t InstallPollHook(Player& player);
  // No backend, no input, defaults restored (tests start from here).
  static void Reset();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // The axis value the backend reported. The axis table holds the three standard axes
  // (0 until a device moves them; the scroll wheel reads the wheel's vertical delta) and
  // every axis a backend has reported; any other name throws engine::InputError.
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName);

  static bool GetButton(std::string_view buttonName);
  static bool GetButtonDown(std::string_view buttonName);
  static bool GetButtonUp(std::string_view buttonName);

  // Buttons 0 (left), 1 (right), 2 (middle); false for any other number.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin at the bottom-left corner.
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();

  // Characters typed this frame.
  static const std::u16string& inputString();

  static int touchCount();
  // Throws std::out_of_range for an index outside 0 .. touchCount - 1.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool touchSupported();

  // When set, the first finger also acts as the left mouse button (on by default).
  static bool simulateMouseWithTouches();
  static void set_simulateMouseWithTouches(bool value);

  // The frame the queries answer from.
  static const InputState& state();
};

}  // namespace engine
