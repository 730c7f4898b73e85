// The game's scenes as the executable registers them.
#include "app/scenes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/player.h"
#include "engine/render/image.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "framework/framework_names.h"
#include "support/kept_picture.h"

namespace {

// Between the start and the menu, whose fade-in begins from black, the splash shows
// black rather than a camera's default sky.
TEST(Scenes, TheSplashIsBlackUntilTheMenuFadesIn) {
  constexpr int kWidth = 320;
  engine::Player player;
  engine::Screen::SetResolution(kWidth, 240);
  RegisterScenes(false);
  engine::SceneManager::LoadScene(std::string(framework_names::kStartupSceneName));
  player.Step();
  engine::SceneManager::LoadScene(std::string(framework_names::kIntroSceneName));
  player.Step();
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), framework_names::kIntroSceneName);
  engine::Image picture;
  test_support::KeepPicture(player, "splash", kWidth, &picture);
  int lit = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const engine::Rgba8 p = picture.at(x, y);
      lit += p.r + p.g + p.b > 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(lit, 0);
}

}  // namespace
