// The menu in the game executable: a new shelter game started by scripted clicks from a
// fresh data folder, continued after a restart, and the pages' screenshots checked
// against where the scene puts its buttons and texts; a game of the grant mode from the
// menu through the house to the shelter.
#include <gtest/gtest.h>

#include "app/game_executable.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/wait.h>

#include "engine/application.h"
#include "engine/file_io.h"
#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "support/cat.h"

namespace {

class MenuRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the shelter target first";
    data = engine::Application::persistentDataPath();
  }
  // Runs the game headless with a script of clicks (frame, x, y in screen pixels).
  std::string Run(int frames, const std::vector<std::tuple<int, int, int>>& clicks, const std::string& shots) {
    std::string script;
    for (auto [frame, x, y] : clicks) {
      const std::string at = test_support::Cat(" ", std::to_string(x)) + " " + std::to_string(y) + "\n";
      script += std::to_string(frame) + " mouse move" + at;
      script += std::to_string(frame + 1) + " mouse down 0" + at;
      script += std::to_string(frame + 2) + " mouse up 0" + at;
    }
    const std::filesystem::path file = data / "clicks.txt";
    EXPECT_FALSE(engine::WriteFileAtomic(file, script));
    const std::filesystem::path log = data / "run.log";
    const std::string command = test_support::Cat("'", GameExecutable().string()) + "' --headless --frames " + std::to_string(frames) +
                                " --input-script '" + file.string() + "' " + shots + " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return engine::ReadFile(log).value_or("");
  }
  std::filesystem::path data;
};

// Screen pixels from the bottom-left corner, as the input script counts them.
engine::Rgba8 At(const engine::Image& frame, int x, int y) { return frame.at(x, frame.height() - 1 - y); }

// The share of pixels of a box that are dark ink (button labels) on the button colour.
struct BoxLook {
  int button = 0;
  int ink = 0;
};
BoxLook Look(const engine::Image& frame, int left, int bottom, int width, int height) {
  BoxLook look;
  for (int x = left; x < left + width; ++x) {
    for (int y = bottom; y < bottom + height; ++y) {
      const engine::Rgba8 p = At(frame, x, y);
      if (p.r > 180 && p.g > 110 && p.g < 160 && p.b < 80) ++look.button;
      if (p.r < 60 && p.g < 60 && p.b < 60) ++look.ink;
    }
  }
  return look;
}

TEST_F(MenuRun, ANewShelterGameFromTheMenuAndAContinueAfterARestart) {
  // Main page: New game at (512, 418); the scenario page's Survival entry at (512, 502);
  // the details page's Start at (712, 104).
  const std::string main = (data / "main.png").string();
  const std::string details = (data / "details.png").string();
  const std::string first = Run(900, {{120, 512, 418}, {160, 512, 502}, {210, 712, 104}},
                                "--screenshot-at 100:" + main + " --screenshot-at 200:" + details);
  const std::size_t menu = first.find("Scene Menu loaded");
  const std::size_t loading = first.find("Scene Loading loaded");
  const std::size_t shelter = first.find("Scene Shelter loaded");
  ASSERT_NE(menu, std::string::npos) << first;
  ASSERT_NE(loading, std::string::npos) << first;
  ASSERT_NE(shelter, std::string::npos) << first;
  EXPECT_LT(menu, loading);
  EXPECT_LT(loading, shelter);
  // A new game's first day is saved.
  EXPECT_NE(first.find("Progress saved", shelter), std::string::npos) << first;
  ASSERT_TRUE(std::filesystem::exists(data / "shelter_save.dat"));

  const std::optional<engine::Image> mainShot = engine::PngWriter::Read(main);
  ASSERT_TRUE(mainShot.has_value());
  // With no saved game the continue button is dimmed; the other five are lit, each with
  // its label's ink inside.
  const BoxLook dimmed = Look(*mainShot, 340, 470, 340, 48);
  EXPECT_EQ(dimmed.button, 0);
  for (int y : {394, 318, 242, 166, 90}) {
    SCOPED_TRACE(y);
    const BoxLook lit = Look(*mainShot, 340, y, 340, 48);
    EXPECT_GT(lit.button, 340 * 48 / 2);
    EXPECT_GT(lit.ink, 100);
  }
  const std::optional<engine::Image> detailsShot = engine::PngWriter::Read(details);
  ASSERT_TRUE(detailsShot.has_value());
  const BoxLook start = Look(*detailsShot, 570, 80, 280, 48);
  EXPECT_GT(start.button, 280 * 48 / 2);
  EXPECT_GT(start.ink, 50);

  // After a restart the continue button resumes the saved game: it loads without a new
  // first-day save.
  const std::string settings = (data / "settings.png").string();
  const std::string second = Run(700, {{120, 512, 494}}, "--screenshot-at 100:" + main);
  const std::size_t resumed = second.find("Scene Shelter loaded");
  ASSERT_NE(resumed, std::string::npos) << second;
  EXPECT_EQ(second.find("Progress saved", resumed), std::string::npos) << second;
  EXPECT_EQ(second.find("cannot be continued"), std::string::npos) << second;
  const std::optional<engine::Image> again = engine::PngWriter::Read(main);
  ASSERT_TRUE(again.has_value());
  EXPECT_GT(Look(*again, 340, 470, 340, 48).button, 340 * 48 / 2);

  // The settings page (Settings at (512, 266)) shows its sliders and buttons.
  Run(200, {{120, 512, 266}}, "--screenshot-at 190:" + settings);
  const std::optional<engine::Image> settingsShot = engine::PngWriter::Read(settings);
  ASSERT_TRUE(settingsShot.has_value());
  EXPECT_GT(Look(*settingsShot, 200, 160, 220, 50).button, 220 * 50 / 2);  // Save
  EXPECT_GT(Look(*settingsShot, 200, 80, 220, 50).ink, 50);                // Back's label
}

TEST_F(MenuRun, AGrantGameRunsFromTheMenuThroughTheHouseToTheShelter) {
  // Main page: New game at (512, 418); the scenario page's grant entry at (512, 426),
  // under Survival; the details page's Start at (712, 104). The level's clock runs 75
  // ticks after its intro, the end sequence some 12 s more.
  const std::string house = (data / "house.png").string();
  const std::string hud = (data / "hud.png").string();
  const std::string log = Run(6000, {{120, 512, 418}, {160, 512, 426}, {210, 712, 104}},
                              "--screenshot-at 600:" + house + " --screenshot-at 2500:" + hud);
  const std::size_t menu = log.find("Scene Menu loaded");
  const std::size_t level = log.find("Scene Level loaded");
  const std::size_t collection = log.find("GameManager: the collection begins");
  const std::size_t end = log.find("GameManager: the end sequence begins");
  const std::size_t finished = log.find("\"event\":\"level_finished\"");
  const std::size_t shelter = log.find("Scene Shelter loaded");
  ASSERT_NE(menu, std::string::npos) << log;
  ASSERT_NE(level, std::string::npos) << log;
  ASSERT_NE(collection, std::string::npos) << log;
  ASSERT_NE(end, std::string::npos) << log;
  ASSERT_NE(finished, std::string::npos) << log;
  ASSERT_NE(shelter, std::string::npos) << log;
  EXPECT_LT(menu, level);
  EXPECT_LT(level, collection);
  EXPECT_LT(collection, end);
  EXPECT_LT(end, finished);
  EXPECT_LT(finished, shelter);
  EXPECT_EQ(log.find("error: GameManager: no scene links"), std::string::npos) << "the character stood in the house";
  // The house covers much of the picture (how much depends on the generated layout, which
  // differs between runs) and the HUD's clock has begun to fill in its corner.
  const std::optional<engine::Image> houseShot = engine::PngWriter::Read(house);
  ASSERT_TRUE(houseShot.has_value());
  int lit = 0;
  for (int x = 0; x < houseShot->width(); x += 8) {
    for (int y = 0; y < houseShot->height(); y += 8) {
      const engine::Rgba8 p = At(*houseShot, x, y);
      lit += p.r + p.g + p.b > 200 ? 1 : 0;
    }
  }
  EXPECT_GT(lit, (houseShot->width() / 8) * (houseShot->height() / 8) / 4) << "the faded-in house, not black";
  const std::optional<engine::Image> hudShot = engine::PngWriter::Read(hud);
  ASSERT_TRUE(hudShot.has_value());
  // The clock's fill stands inside the top right corner (the canvas is 1024 x 768): some
  // 30 ticks in, the hand has swept the dial's right half, which the fill covers, and not
  // yet its upper left quarter.
  const engine::Rgba8 fill = At(*hudShot, 950, 660);
  EXPECT_GT(fill.r, fill.g + 60) << "the clock's fill colour";
  const engine::Rgba8 ahead = At(*hudShot, 878, 680);
  EXPECT_LT(ahead.r, 80) << "the dial, not yet filled";
  // The four empty hand slots show their frames on their tray below the dial, the row's
  // right edge lined up with the dial's 30 px from the screen's: a frame's outline (2 px
  // in from the slot's edge) differs from its middle on most rows, over the floor and
  // over the dark outside alike.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    int standing = 0;
    for (int y = 520; y < 560; y += 5) {
      const engine::Rgba8 frame = At(*hudShot, 772 + i * 56 + 2, y);
      const engine::Rgba8 inside = At(*hudShot, 772 + i * 56 + 24, y);
      standing += std::abs(frame.r - inside.r) > 8 ? 1 : 0;
    }
    EXPECT_GE(standing, 4) << "a frame's edge stands out from its middle";
  }
}

}  // namespace
