#include "screens/level/screen_metrics.h"

#include <gtest/gtest.h>

#include "engine/screen.h"
#include "ui/core/df_game_hooks.h"

namespace {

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

TEST(ScreenMetrics, WithoutHooksTheToolkitAssumesSixInches) {
  dfGameHooks* previous = dfGameHooks::get_Instance();
  dfGameHooks::Install(nullptr);
  EXPECT_FLOAT_EQ(dfGameHooks::DiagonalInches(), 6.0f);
  dfGameHooks::Install(previous);
}

}  // namespace
