#pragma once
// The display the game draws on: its size in pixels and density. Headless runs and
// tests set the size themselves; a window backend sets it from the window.
#include "engine/event.h"

namespace engine {

class Screen {
 public:
  // Size of the drawing surface in pixels (1024 x 768 until someone sets it).
  static int width();
  static int height();
  // Dots per inch of the display (a window backend reads it); 0 when unknown.
  static float dpi();
  // Seconds before the device dims; kept only, there is no device to dim.
  static int sleepTimeout();
  static void set_sleepTimeout(int value);

  // Changes the surface size; sizes below 1 pixel are raised to 1.
  static void SetResolution(int width, int height, bool fullscreen = false);
  static bool fullScreen();
  static void SetDpi(float dpi);

  // Raised with the new width and height whenever SetResolution changes the size, so
  // whatever lays out for the screen (canvas scalers) can follow a resized window. The
  // frame loop's teardown clears it.
  static Event<int, int>& resolutionChanged();
  // Back to the start-up values (a player's teardown does this).
  static void Reset();
};

}  // namespace engine
