// The shelter in the game executable: a Survival game started from the menu by scripted
// clicks is played for a few days with the mouse (a ration handed out, the pages opened
// and turned by flicks, the day's question answered), then continued after a restart; a
// game through the house is played from the menu to its run summary and back;
// the day's screenshots show the journal text, the portraits and the status bars where
// the scene lays them out, at 1280 x 720, at 1920 x 1080 and in a 4:3 window.
#include <gtest/gtest.h>

#include "app/game_executable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "engine/application.h"
#include "engine/file_io.h"
#include "support/cat.h"
#include "engine/render/image.h"
#include "engine/render/png_writer.h"

namespace {

// Script lines in screen pixels from the bottom-left corner.
struct Script {
  std::string text;
  void Click(int frame, int x, int y) {
    const std::string at = test_support::Cat(" ", std::to_string(x)) + " " + std::to_string(y) + "\n";
    text += std::to_string(frame) + " mouse move" + at + std::to_string(frame + 1) + " mouse down 0" + at +
            std::to_string(frame + 2) + " mouse up 0" + at;
  }
  // A quick drag to the left across the book: the next page.
  void FlickLeft(int frame, int x, int y, int step) {
    const std::string row = test_support::Cat(" ", std::to_string(y)) + "\n";
    text += std::to_string(frame) + " mouse move " + std::to_string(x) + row;
    text += std::to_string(frame + 1) + " mouse down 0 " + std::to_string(x) + row;
    for (int i = 1; i <= 4; ++i) text += std::to_string(frame + 1 + i) + " mouse move " + std::to_string(x - i * step) + row;
    text += std::to_string(frame + 6) + " mouse up 0 " + std::to_string(x - 4 * step) + row;
  }
};

// A point of the 1920 x 1080 design frame in the window, bottom-left origin: the frame fills
// a 16:9 window and spans the width of a narrower one, in its middle.
struct Screen {
  int width = 0;
  int height = 0;
  float Scale() const {
    return std::min(static_cast<float>(width) / 1920.0f, static_cast<float>(height) / 1080.0f);
  }
  float Top() const { return (static_cast<float>(height) - 1080.0f * Scale()) / 2.0f; }
  int X(float designX) const { return static_cast<int>(designX * Scale()); }
  int Y(float designY) const { return height - static_cast<int>(Top() + designY * Scale()); }
};

class ShelterPlayRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the shelter target first";
    data = engine::Application::persistentDataPath();
  }
  std::string Run(const Screen& screen, int frames, const Script& script, const std::string& extra) {
    const std::filesystem::path file = data / "play.txt";
    EXPECT_FALSE(engine::WriteFileAtomic(file, script.text));
    const std::filesystem::path log = data / "play.log";
    const std::string command = test_support::Cat("'", GameExecutable().string()) + "' --headless --size " + std::to_string(screen.width) +
                                "x" + std::to_string(screen.height) + " --frames " + std::to_string(frames) +
                                " --input-script '" + file.string() + "' " + extra + " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return engine::ReadFile(log).value_or("");
  }
  // The menu's clicks to a new Survival game (its canvas is laid out for 1024 x 768 and
  // scaled to fit inside the screen, around the screen's centre).
  static void StartSurvival(Script& script, const Screen& screen) {
    const float k = std::min(static_cast<float>(screen.width) / 1024.0f, static_cast<float>(screen.height) / 768.0f);
    const auto at = [&](float x, float y) {
      return std::pair{static_cast<int>(screen.width / 2.0f + (x - 512.0f) * k),
                       static_cast<int>(screen.height / 2.0f + (y - 384.0f) * k)};
    };
    const auto [newX, newY] = at(512, 418);
    const auto [survivalX, survivalY] = at(512, 502);
    const auto [startX, startY] = at(712, 104);
    script.Click(120, newX, newY);
    script.Click(160, survivalX, survivalY);
    script.Click(210, startX, startY);
  }
  void FirstDayShowsTheLayout(const Screen& screen);
  std::filesystem::path data;
};

engine::Rgba8 At(const engine::Image& frame, int x, int y) { return frame.at(x, frame.height() - 1 - y); }

// Dark ink on the journal's paper inside a box (bottom-left origin, screen pixels).
int Ink(const engine::Image& frame, int left, int bottom, int right, int top) {
  int ink = 0;
  for (int x = left; x < right; ++x) {
    for (int y = bottom; y < top; ++y) {
      const engine::Rgba8 p = At(frame, x, y);
      if (p.r < 110 && p.g < 90 && p.b < 80) ++ink;
    }
  }
  return ink;
}

// Paper-coloured pixels inside a box.
int Paper(const engine::Image& frame, int left, int bottom, int right, int top) {
  int paper = 0;
  for (int x = left; x < right; ++x) {
    for (int y = bottom; y < top; ++y) {
      const engine::Rgba8 p = At(frame, x, y);
      if (p.r > 200 && p.g > 185 && p.b > 150) ++paper;
    }
  }
  return paper;
}

TEST_F(ShelterPlayRun, AGameIsPlayedForDaysByMouseAndContinuedAfterARestart) {
  const Screen screen{1280, 720};
  Script script;
  StartSurvival(script, screen);
  int frame = 1000;
  for (int day = 0; day < 2; ++day) {
    script.Click(frame, screen.X(166), screen.Y(128));  // Ted's soup ration
    frame += 40;
    script.Click(frame, screen.X(68), screen.Y(952));  // the side panel: open the pages
    frame += 100;
    for (int turn = 0; turn < 5; ++turn) {
      script.FlickLeft(frame, screen.X(1350), screen.Y(540), screen.X(75));
      frame += 100;
      script.Click(frame, screen.X(1772), screen.Y(692));  // the day's question: yes
      frame += 40;
    }
    frame += 400;
  }
  const std::string day1 = (data / "day1.png").string();
  const std::string first = Run(screen, frame, script, "--screenshot-at 990:" + day1);
  const std::size_t shelter = first.find("Scene Shelter loaded");
  ASSERT_NE(shelter, std::string::npos) << first;
  // The first day and each new day reached by the pages are saved.
  int saves = 0;
  for (std::size_t at = first.find("Progress saved", shelter); at != std::string::npos;
       at = first.find("Progress saved", at + 1)) {
    ++saves;
  }
  EXPECT_GE(saves, 3) << first;
  EXPECT_EQ(first.find("has no receiver"), std::string::npos) << first;

  const std::optional<engine::Image> shot = engine::PngWriter::Read(day1);
  ASSERT_TRUE(shot.has_value());
  // The left page (design 262..942 x 96..944) is paper with the day's text in ink;
  // the right page's top, where no text is shown yet, is paper only.
  EXPECT_GT(Paper(*shot, screen.X(300), screen.Y(900), screen.X(900), screen.Y(150)), 100000);
  EXPECT_GT(Ink(*shot, screen.X(322), screen.Y(400), screen.X(900), screen.Y(136)), 500);
  EXPECT_LT(Ink(*shot, screen.X(1040), screen.Y(600), screen.X(1600), screen.Y(136)), 50);
  // Ted's portrait (design 16..128 x 96..232) is drawn, not the background's grey.
  EXPECT_LT(Paper(*shot, screen.X(16), screen.Y(232), screen.X(128), screen.Y(96)), 2000);
  const engine::Rgba8 face = At(*shot, screen.X(72), screen.Y(150));
  EXPECT_GT(face.r, face.b);  // skin, not wall
  // The status panel holds the soup and water icons.
  const engine::Rgba8 water = At(*shot, screen.X(1728 + 16), screen.Y(206 + 26));
  EXPECT_GT(water.b, water.r);

  // A restart's Continue (at the menu's first button) resumes without a new save.
  Script resume;
  const float k = std::min(1280.0f / 1024.0f, 720.0f / 768.0f);
  resume.Click(120, 640, static_cast<int>(360 + (494 - 384) * k));
  const std::string second = Run(screen, 700, resume, "");
  const std::size_t resumed = second.find("Scene Shelter loaded");
  ASSERT_NE(resumed, std::string::npos) << second;
  EXPECT_EQ(second.find("Progress saved", resumed), std::string::npos) << second;
}

// A game through the house from the menu to its end and back: the grant mode's level
// runs its clock with the character left standing (so it ends outside and nobody reaches
// the shelter), the shelter opens on the end page, one turn leaves it for the run
// summary, and a key there goes back to the menu.
TEST_F(ShelterPlayRun, AHouseGameEndsOnTheRunSummaryAndGoesBackToTheMenu) {
  const Screen screen{1280, 720};
  Script script;
  const float k = std::min(1280.0f / 1024.0f, 720.0f / 768.0f);
  const auto at = [&](float x, float y) {
    return std::pair{static_cast<int>(640.0f + (x - 512.0f) * k), static_cast<int>(360.0f + (y - 384.0f) * k)};
  };
  // New game, the grant entry under Survival, Start.
  const std::tuple<int, float, float> clicks[] = {{120, 512.0f, 418.0f}, {160, 512.0f, 426.0f}, {210, 712.0f, 104.0f}};
  for (auto [frame, x, y] : clicks) {
    const auto [px, py] = at(x, y);
    script.Click(frame, px, py);
  }
  // The level takes its lead, clock and end sequence (the shelter stands by frame 4700);
  // then the side panel opens the pages and a flick turns past the end page.
  script.Click(5300, screen.X(68), screen.Y(952));
  for (int frame : {5400, 5450, 5500}) script.FlickLeft(frame, screen.X(1350), screen.Y(540), screen.X(75));
  script.text += "6000 key tap A\n";
  const std::string endPage = (data / "end_page.png").string();
  const std::string summary = (data / "run_summary.png").string();
  const std::string log = Run(screen, 6400, script, "--screenshot-at 5380:" + endPage + " --screenshot-at 5900:" + summary);
  std::size_t from = 0;
  for (const char* step : {"Scene Menu loaded", "Scene Level loaded", "GameManager: the end sequence begins",
                           "Scene Shelter loaded", "Scene RunSummary loaded", "Scene Menu loaded"}) {
    SCOPED_TRACE(step);
    const std::size_t found = log.find(step, from);
    ASSERT_NE(found, std::string::npos) << log;
    from = found + 1;
  }
  // The end page has its text; the summary its headline over the dark screen.
  const std::optional<engine::Image> end = engine::PngWriter::Read(endPage);
  ASSERT_TRUE(end.has_value());
  EXPECT_GT(Ink(*end, screen.X(300), screen.Y(300), screen.X(900), screen.Y(120)), 200);
  const std::optional<engine::Image> shown = engine::PngWriter::Read(summary);
  ASSERT_TRUE(shown.has_value());
  int light = 0;
  for (int x = 300; x < 980; ++x) {
    for (int y = 480; y < 540; ++y) light += At(*shown, x, y).r > 200 ? 1 : 0;
  }
  EXPECT_GT(light, 500) << "the summary's headline";
}

// Each in a fresh data folder: a run's save would change the menu of the next.
TEST_F(ShelterPlayRun, TheFirstDayAtFullHdShowsTheSameLayout) { FirstDayShowsTheLayout(Screen{1920, 1080}); }
TEST_F(ShelterPlayRun, TheFirstDayInA4x3WindowShowsTheSameLayoutAcrossItsWidth) {
  FirstDayShowsTheLayout(Screen{1024, 768});
}

void ShelterPlayRun::FirstDayShowsTheLayout(const Screen& screen) {
  Script script;
  StartSurvival(script, screen);
  const std::string day1 = (data / ("day1_" + std::to_string(screen.width) + ".png")).string();
  const std::string log = Run(screen, 1000, script, "--screenshot-at 990:" + day1);
  ASSERT_NE(log.find("Scene Shelter loaded"), std::string::npos) << log;
  const std::optional<engine::Image> shot = engine::PngWriter::Read(day1);
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width(), screen.width);
  // Thresholds of the full-size frame, by area.
  const float area = screen.Scale() * screen.Scale();
  EXPECT_GT(Ink(*shot, screen.X(322), screen.Y(400), screen.X(900), screen.Y(136)), static_cast<int>(1000 * area));
  EXPECT_GT(Paper(*shot, screen.X(300), screen.Y(900), screen.X(900), screen.Y(150)), static_cast<int>(200000 * area));
  const engine::Rgba8 face = At(*shot, screen.X(72), screen.Y(150));
  EXPECT_GT(face.r, face.b);
}

}  // namespace
