#pragma once
// What the input devices reported for one frame. A backend fills it once per frame;
// engine::Input answers every query of that frame from it.
#include <bitset>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

inline constexpr int kMouseButtonCount = 7;

struct InputState {
  std::bitset<kKeyCodeCount> keysHeld;
  std::bitset<kKeyCodeCount> keysDown;
  std::bitset<kKeyCodeCount> keysUp;

  // Bit i is mouse button i (0 left, 1 right, 2 middle).
  unsigned mouseHeld = 0;
  unsigned mouseDown = 0;
  unsigned mouseUp = 0;
  // Screen pixels, origin bottom-left, z always 0.
  Vector3 mousePosition;
  Vector2 mouseScrollDelta;

  // Named axes and virtual buttons; few enough for a linear search.
  std::vector<std::pair<std::string, float>> axes;
  std::vector<std::string> buttonsHeld;
  std::vector<std::string> buttonsDown;
  std::vector<std::string> buttonsUp;

  // Characters typed in this frame (backspace is '\b', return '\n').
  std::u16string inputString;
  // In the order the fingers touched down.
  std::vector<Touch> touches;

  // Empties the per-frame parts and the held state, keeping the capacity.
  void Clear();

  // What a backend collected since the last poll becomes `frame` (touches aside, which
  // each backend reports its own way); edges and per-frame amounts are then reset here,
  // so each is reported once.
  void HandOver(InputState& frame);
};

}  // namespace engine
