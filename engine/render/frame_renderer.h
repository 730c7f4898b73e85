#pragma once
// The render phase of every frame. The frame's draw list is always recorded, so a run
// does all of a frame's work whether anyone looks or not; pixels are made only where they
// are wanted: by the window's presenter, when one is set, and for the frames whose pixels
// were asked for. A headless run therefore rasterizes only the frames it is asked for.
//
// Asking for a frame's pixels (screenshots, tests) goes through RequestPixels, whatever
// draws the frames.
#include <functional>

#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/software_renderer.h"

namespace engine {

// What shows the frames on a screen (the window backend's).
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  // Draws the frame; it is shown later, when the window presents it.
  virtual void Draw(const DrawList& list) = 0;
  // The pixels Draw drew, top row first; false when they cannot be read back.
  virtual bool ReadPixels(Image& out) = 0;
};

class FrameRenderer {
 public:
  using PixelsHandler = std::function<void(const Image&)>;

  // Asks for the pixels of frame `frame` as it is drawn (the frame during which
  // Time::frameCount() is `frame`; a number already past means the next frame). The
  // handler runs in that frame's render phase. Requests last until they are answered or
  // the player ends.
  static void RequestPixels(int frame, PixelsHandler handler);
  // Whether pixels of `frame` were asked for and not yet handed over.
  static bool IsRequested(int frame);

  // Frames are drawn through `presenter` from now on; null returns to drawing none.
  // The presenter must outlive its use or be unset first.
  static void SetPresenter(FramePresenter* presenter);
  static FramePresenter* presenter();

  // The render phase, as the player runs it each frame after the render hooks.
  static void RenderFrame();

  // What the last rendered frame recorded.
  static const DrawList& lastDrawList();
  // Frames the software renderer drew for RenderFrame since the last Reset.
  static int softwareFrames();
  // The renderer software frames are drawn with: one for the program, so its threads
  // start once.
  static SoftwareRenderer& softwareRenderer();

  // Drops unanswered requests and the last list and counter (the player does this when
  // it ends).
  static void Reset();
};

}  // namespace engine
