/*
 * Runs a frame-rate display on a label at several frame lengths and time scales and checks the
 * text, colour and opacity it leaves there. Each parameter row goes through one test body, which
 * builds a scene with the row's step, runs a single frame and then enough frames to pass two
 * intervals. A separate test puts the display on an object with no label and counts the errors it
 * logs. The time scale is global, so the fixture puts it back after each row.
 */
#include "ui/controls/examples/df_frame_rate_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/time.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/controls/df_label.h"

namespace {

struct RateCase {
  const char* name;
  // Seconds per frame; the expected rate is its reciprocal, so 1/40 reads 40.
  double frameStep;
  float timeScale;
  std::u16string text;
  engine::Color32 colour;
};

class FrameRateDisplayTest : public testing::TestWithParam<RateCase> {
 protected:
  void TearDown() override { engine::Time::set_timeScale(1.0f); }
};

TEST_P(FrameRateDisplayTest, ShowsTheIntervalsAverageRateInItsColour) {
  const RateCase& row = GetParam();
  uitest::UiScene scene(row.frameStep);
  dfLabel* label = scene.Add<dfLabel>(10, 10, 200, 30, nullptr, "fps");
  label->set_Opacity(0.5f);
  // Read back from the label, so the later check holds whichever byte an opacity of 0.5 turns
  // into.
  const std::uint8_t opacity = label->get_Color().a;
  auto* display = label->gameObject()->AddComponent<dfFrameRateDisplay>();
  engine::Time::set_timeScale(row.timeScale);
  scene.Frame();
  EXPECT_EQ(label->get_Text(), u"") << "nothing is shown before the first interval ends";
  // Past two intervals, paused or not: the interval runs on unscaled time when paused.
  scene.Frame(static_cast<int>(2.2 * display->UpdateInterval / row.frameStep));
  EXPECT_EQ(label->get_Text(), row.text);
  const engine::Color32 shown = label->get_Color();
  EXPECT_EQ(shown.r, row.colour.r);
  EXPECT_EQ(shown.g, row.colour.g);
  EXPECT_EQ(shown.b, row.colour.b);
  EXPECT_EQ(shown.a, opacity) << "the label keeps its opacity";
}

// The rows put 40 and 60 in green, 20 in yellow, 5 and 0 in red; they do not fix the exact limits
// between the colours.
const engine::Color32 kRed(255, 0, 0, 255), kYellow(255, 235, 4, 255), kGreen(0, 255, 0, 255);

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateDisplayTest,
                         testing::Values(RateCase{"Steady60", 1.0 / 60.0, 1.0f, u"60 FPS", kGreen},
                                         RateCase{"Forty", 1.0 / 40.0, 1.0f, u"40 FPS", kGreen},
                                         RateCase{"Twenty", 1.0 / 20.0, 1.0f, u"20 FPS", kYellow},
                                         RateCase{"Five", 1.0 / 5.0, 1.0f, u"5 FPS", kRed},
                                         // Slowed down, the scale over the scaled step still reads 60.
                                         RateCase{"HalfSpeedCountsGameTime", 1.0 / 60.0, 0.5f, u"60 FPS", kGreen},
                                         RateCase{"PausedReadsZeroInRed", 1.0 / 60.0, 0.0f, u"0 FPS", kRed}),
                         [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

TEST(FrameRateDisplayWithoutLabel, LogsOneErrorAndDoesNothing) {
  uitest::UiScene scene;
  std::vector<std::string> errors;
  engine::Debug::SetEchoToStderr(false);
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& text) {
    if (type == engine::LogType::Error) errors.push_back(text);
  });
  engine::GameObject* object = engine::GameObject::Create("bare");
  object->AddComponent<dfFrameRateDisplay>();
  // Sixty frames, so that an error repeated on each frame would show in the count.
  scene.Frame(60);
  // Removed before the ASSERT, which can leave the test early while the listener still refers to
  // the local list.
  engine::Debug::RemoveListener(token);
  engine::Debug::SetEchoToStderr(true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bare"), std::string::npos);
}

}  // namespace
