#pragma once
// The GUI pass: once a frame, after the render hooks that were added before it, turns
// the frame's input into GUI events and calls every live behaviour's OnGUI for each
// (mouse down, drag, up, each key press, then Layout and Repaint). What Repaint draws is
// composited over the frame by the software renderer.
#include <cstdint>

namespace engine {

class Player;

class GuiPass {
 public:
  static std::uint64_t Install(Player& player);
  // One pass, as the hook runs it.
  static void Run();
};

}  // namespace engine
