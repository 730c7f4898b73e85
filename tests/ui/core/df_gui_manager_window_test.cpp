// A GUI manager on a real (in-memory) window: resizing the window re-fits the manager.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/platform/window/sdl_window_backend.h"
#include "ui/support/ui_test_scene.h"

namespace {

using uitest::ResolutionProbe;
using uitest::UiScene;

TEST(dfGUIManagerWindow, AWindowResizeReFitsTheManagerOnTheNextFrame) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  UiScene scene;
  ResolutionProbe* probe = scene.Add<ResolutionProbe>(0, 0, 10, 10);
  auto window = engine::SdlWindowBackend::Create("test");
  ASSERT_NE(window, nullptr);
  scene.Frame();
  probe->changes.clear();

  SDL_SetWindowSize(window->sdlWindow(), 200, 150);
  window->PumpEvents();
  EXPECT_EQ(engine::Screen::width(), 200);
  EXPECT_EQ(engine::Screen::height(), 150);
  scene.Frame();
  // The pixel-perfect manager now lays out for the smaller screen.
  ASSERT_EQ(probe->changes.size(), 1u);
  EXPECT_FLOAT_EQ(probe->changes[0].second.y, 150.0f);
  EXPECT_FLOAT_EQ(scene.manager->GetScreenSize().x, 200.0f);
  EXPECT_FLOAT_EQ(scene.manager->GetScreenSize().y, 150.0f);
  window.reset();
}

}  // namespace
