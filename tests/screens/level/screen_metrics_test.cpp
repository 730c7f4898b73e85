/*
 * Checks how pixels become inches: a density from 25 to 1000 dots per inch, both ends included, is
 * used as reported, and anything outside counts as 150. The size and density are set on the static
 * Screen and restored at the end of each test that changes them.
 */
#include "screens/level/screen_metrics.h"

#include <gtest/gtest.h>

#include "engine/screen.h"
#include "ui/core/df_game_hooks.h"

namespace {

// The sides 3000 and 4000 give a diagonal of exactly 5000 pixels, so 25 dots per inch reads 200
// inches, while 24.9 falls back to 150 and reads about 33.3.
TEST(ScreenMetrics, DiagonalIsPixelsOverDotsPerInch) {
  const struct {
    float dpi;
    float inches;  // for a 3000 x 4000 screen: 5000 pixels of diagonal
  } rows[] = {
      {0.0f, 5000.0f / 150.0f},  {24.9f, 5000.0f / 150.0f}, {25.0f, 200.0f},
      {500.0f, 10.0f},           {1000.0f, 5.0f},           {1000.5f, 5000.0f / 150.0f},
  };
  engine::Screen::SetResolution(3000, 4000);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.dpi);
    engine::Screen::SetDpi(row.dpi);
    EXPECT_FLOAT_EQ(ScreenMetrics::GetDiagonalInches(), row.inches);
  }
  engine::Screen::SetDpi(0.0f);
  engine::Screen::SetResolution(1024, 768);
}

TEST(ScreenMetrics, MeasuresDevicesInInches) {
  const struct {
    const char* name;
    int width, height;
    float dpi;
    float effectiveDpi, widthInches, heightInches, diagonal;
  } rows[] = {
      {"phone", 1136, 640, 326.0f, 326.0f, 1136 / 326.0f, 640 / 326.0f, 4.0f},
      {"tablet", 2048, 1536, 264.0f, 264.0f, 2048 / 264.0f, 1536 / 264.0f, 9.7f},
      {"tablet without a density", 2048, 1536, 0.0f, 150.0f, 2048 / 150.0f, 1536 / 150.0f, 2560 / 150.0f},
      {"density just below the range", 1000, 1000, 24.9f, 150.0f, 1000 / 150.0f, 1000 / 150.0f, 9.43f},
      {"density just above the range", 1000, 1000, 1000.1f, 150.0f, 1000 / 150.0f, 1000 / 150.0f, 9.43f},
      {"density at the top of the range", 1000, 1000, 1000.0f, 1000.0f, 1.0f, 1.0f, 1.414f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Screen::SetResolution(row.width, row.height);
    engine::Screen::SetDpi(row.dpi);
    EXPECT_FLOAT_EQ(ScreenMetrics::GetDpi(), row.effectiveDpi);
    EXPECT_FLOAT_EQ(ScreenMetrics::GetWidthInches(), row.widthInches);
    EXPECT_FLOAT_EQ(ScreenMetrics::GetHeightInches(), row.heightInches);
    // The loose tolerance is for the rounded figures in the table: the tablet's 2560 pixels over
    // 264 are about 9.697, written as 9.7.
    EXPECT_NEAR(ScreenMetrics::GetDiagonalInches(), row.diagonal, 0.05f);
    // Converting back uses the same effective density: two inches are 652 pixels on the phone.
    EXPECT_FLOAT_EQ(ScreenMetrics::InchesToPixels(2.0f), 2.0f * row.effectiveDpi);
  }
  engine::Screen::SetDpi(0.0f);
  engine::Screen::SetResolution(1024, 768);
}

TEST(ScreenMetrics, WithoutHooksTheToolkitAssumesSixInches) {
  dfGameHooks* previous = dfGameHooks::get_Instance();
  dfGameHooks::Install(nullptr);
  EXPECT_FLOAT_EQ(dfGameHooks::DiagonalInches(), 6.0f);
  // The installed hooks are shared by the whole process, so the former ones go back; a failed
  // EXPECT does not stop the test before this line.
  dfGameHooks::Install(previous);
}

}  // namespace
