#pragma once
// Pointer presses on colliders: in a frame whose left mouse button went down, a ray from
// the main camera through the pointer finds the nearest collider (the default ray-cast
// layers, triggers by the global setting), and each behaviour of its object that has a
// registered "OnMouseDown" without parameters is called. Installed as a frame hook that
// runs once a frame after the fixed updates and before Update, so the frame's behaviours
// see the press's effects and a press counts once however many fixed steps its frame ran.
#include <cstdint>
#include <string_view>

namespace engine {

class Player;

class MouseMessages {
 public:
  static constexpr std::string_view kMouseDown = "OnMouseDown";

  static std::uint64_t Install(Player& player);
  // One frame's dispatch, as the hook runs it.
  static void Dispatch();
};

}  // namespace engine
