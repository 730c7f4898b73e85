/*
 * Derives named buttons and axes from the keys and mouse bits already in the frame, using two
 * constant tables. It adds to what the backend reported and removes nothing, so it has to run
 * after the backend has written the frame. Input's button and axis queries then find these names
 * as if a device had sent them.
 */
#include "engine/input/input_bindings.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace engine {
namespace {

// Unused key slots hold None, which never matches, and a mouse button of -1 means the binding has
// none.
constexpr ButtonBinding kButtons[] = {
    // Escape is the desktop's back button.
    {Input::kBackButton.data(), {KeyCode::Escape, KeyCode::None, KeyCode::None}, -1},
    {Input::kSubmitButton.data(), {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space}, -1},
    {Input::kFireButton.data(), {KeyCode::LeftControl, KeyCode::None, KeyCode::None}, 0},
};

// Arrows only: letter keys are typed into text boxes, and the toolkit turns a held axis
// into focus moves.
constexpr AxisBinding kAxes[] = {
    {Input::kHorizontal.data(), KeyCode::RightArrow, KeyCode::LeftArrow},
    {Input::kVertical.data(), KeyCode::UpArrow, KeyCode::DownArrow},
};

bool Test(const std::bitset<kKeyCodeCount>& bits, KeyCode key) {
  return key != KeyCode::None && bits.test(static_cast<std::size_t>(key));
}

// A name the backend has already reported is not listed a second time.
void AddName(std::vector<std::string>& names, std::string_view name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

void ApplyButton(const ButtonBinding& binding, InputState& frame) {
  bool held = false;
  bool down = false;
  bool up = false;
  for (KeyCode key : binding.keys) {
    held = held || Test(frame.keysHeld, key);
    down = down || Test(frame.keysDown, key);
    up = up || Test(frame.keysUp, key);
  }
  if (binding.mouseButton >= 0) {
    // The test for a negative number above keeps this shift defined; mouse button 0 gives the mask
    // 1.
    const unsigned bit = 1u << binding.mouseButton;
    held = held || (frame.mouseHeld & bit) != 0;
    down = down || (frame.mouseDown & bit) != 0;
    up = up || (frame.mouseUp & bit) != 0;
  }
  if (held) AddName(frame.buttonsHeld, binding.name);
  if (down) AddName(frame.buttonsDown, binding.name);
  // Released while another of its keys stays held is no release of the button.
  if (up && !held) AddName(frame.buttonsUp, binding.name);
}

void ApplyAxis(const AxisBinding& binding, InputState& frame) {
  const std::string_view name = binding.name;
  // An axis the backend reported keeps its value, even when that value is 0, and the keys are
  // ignored.
  if (std::any_of(frame.axes.begin(), frame.axes.end(), [name](const auto& axis) { return axis.first == name; })) return;
  // Opposite keys cancel: right alone gives 1, left alone gives -1, and both together give 0.
  const float value = (Test(frame.keysHeld, binding.positive) ? 1.0f : 0.0f) - (Test(frame.keysHeld, binding.negative) ? 1.0f : 0.0f);
  // A zero needs no entry, since Input::GetAxisRaw answers 0 for these two names when they are
  // absent.
  if (value != 0.0f) frame.axes.emplace_back(std::string(name), value);
}

}  // namespace

std::span<const ButtonBinding> ButtonBindings() { return kButtons; }
std::span<const AxisBinding> AxisBindings() { return kAxes; }

void ApplyInputBindings(InputState& frame) {
  for (const ButtonBinding& binding : kButtons) ApplyButton(binding, frame);
  for (const AxisBinding& binding : kAxes) ApplyAxis(binding, frame);
}

}  // namespace engine
