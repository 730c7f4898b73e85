/*
 * Holds the display state in file-level variables behind the static Screen methods, so the whole
 * process shares one screen.
 */
#include "engine/screen.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kStartWidth = 1024;
constexpr int kStartHeight = 768;
constexpr int kSystemSleepTimeout = -2;  // the original engine's "system setting" value
int gWidth = kStartWidth;
int gHeight = kStartHeight;
float gDpi = 0.0f;
int gSleepTimeout = kSystemSleepTimeout;
bool gFullScreen = false;
}  // namespace

// Assigns the variables directly, so resolutionChanged is not raised and its listeners stay
// attached.
void Screen::Reset() {
  gWidth = kStartWidth;
  gHeight = kStartHeight;
  gDpi = 0.0f;
  gSleepTimeout = kSystemSleepTimeout;
  gFullScreen = false;
}

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::dpi() { return gDpi; }
int Screen::sleepTimeout() { return gSleepTimeout; }
void Screen::set_sleepTimeout(int value) { gSleepTimeout = value; }
bool Screen::fullScreen() { return gFullScreen; }
void Screen::SetDpi(float dpi) { gDpi = std::max(0.0f, dpi); }

void Screen::SetResolution(int width, int height, bool fullscreen) {
  const int oldWidth = gWidth;
  const int oldHeight = gHeight;
  gWidth = std::max(1, width);
  gHeight = std::max(1, height);
  gFullScreen = fullscreen;
  // Raised after all three values are stored, so a listener reads the new state; a change of
  // fullscreen alone raises nothing.
  if (gWidth != oldWidth || gHeight != oldHeight) resolutionChanged().Invoke(gWidth, gHeight);
}

Event<int, int>& Screen::resolutionChanged() {
  static Event<int, int> event;
  return event;
}

}  // namespace engine
