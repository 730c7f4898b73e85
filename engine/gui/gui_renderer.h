#pragma once
#include <string_view>

// Records the immediate-mode GUI's drawing of this frame as the frame's last pass: a
// screen-space overlay, one unit a pixel, drawn after every camera by whichever renderer
// draws the frame. Rectangles are quads with vertex colours (textured when they have a
// texture); text is quads of glyphs from the GUI font (DejaVu Sans, loaded on first use).
// Window content is cut to its window on the CPU.
namespace engine {

class DrawList;

class GuiRenderer {
 public:
  // Adds the overlay pass when the GUI drew anything this frame.
  static void Record(DrawList& list);
  // Pixels the text takes on one line at the size (0: the GUI font's), 0 without a font.
  static float TextWidth(std::u16string_view text, int fontSize);
};

}  // namespace engine
