/*
 * Drives a progress bar through its setters and input handlers and checks the value, the change
 * events and the mesh that result. The fixture puts a 200 x 20 bar into a scene, gives the manager
 * an atlas in which the sprites are found, and logs the reported values in order. Mouse and key
 * events are built by hand and passed straight to the bar's handlers, so no test here has to run a
 * frame. The fill test reads the vertices that Render returns, where the background comes before
 * the fill.
 */
#include "ui/controls/controls/df_progress_bar.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "ui/support/atlas_fixtures.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using uitest::UiScene;

class dfProgressBarTest : public testing::Test {
 protected:
  void SetUp() override {
    // Only "bar" has a border, 3 pixels on the left and 3 on the right; the fill test relies on
    // this to tell a sliced sprite from the plain "flat".
    atlas = uitest::MakeAtlas("atlas", {uitest::AtlasSprite("track", {50.0f, 10.0f}),
                                        uitest::AtlasSprite("bar", {50.0f, 10.0f}, engine::RectOffset(3, 3, 0, 0)),
                                        uitest::AtlasSprite("flat", {50.0f, 10.0f})});
    scene.manager->set_DefaultAtlas(atlas);
    bar = scene.Add<dfProgressBar>(10, 10, 200, 20);
    bar->ValueChanged.AddListener([this](dfControl*, float value) { changes.push_back(value); });
  }

  // A mouse event whose ray meets the bar's plane at `pixelsFromLeft` along its track.
  dfMouseEventArgs PointerAt(float pixelsFromLeft, dfMouseButtons buttons = dfMouseButtons::Left) {
    // The pixel distance is turned into world units and laid off from the track's start towards
    // its end. It is not clamped here, so a negative distance or one above 200 gives a point
    // beyond the track.
    const std::array<Vector3, 2> ends = bar->getEndPoints(true);
    const Vector3 along = (ends[1] - ends[0]).normalized() * (pixelsFromLeft * bar->PixelsToUnits());
    const Vector3 point = ends[0] + along;
    // The ray starts 5 units in front of the point and runs straight along z, so it meets the
    // bar's plane at that very point.
    return dfMouseEventArgs(bar, buttons, 1, engine::Ray(point + Vector3(0.0f, 0.0f, -5.0f), Vector3::forward),
                            Vector2(), 0.0f);
  }

  UiScene scene;
  dfAtlas* atlas = nullptr;
  dfProgressBar* bar = nullptr;
  std::vector<float> changes;
};

TEST_F(dfProgressBarTest, TheValueStaysInItsRangeAndTheRangeDragsTheValue) {
  EXPECT_FLOAT_EQ(bar->get_Value(), 0.25f);
  bar->set_Value(5.0f);
  EXPECT_FLOAT_EQ(bar->get_Value(), 1.0f);
  // The sum rounds to exactly 1.0f in float, so the value does not change and no event is logged.
  bar->set_Value(1.0f + 1e-9f);
  bar->set_Value(-2.0f);
  EXPECT_FLOAT_EQ(bar->get_Value(), 0.0f);
  bar->set_MinValue(0.4f);
  EXPECT_FLOAT_EQ(bar->get_Value(), 0.4f);
  // The value of 0.4 already lies below the new maximum, so this adds no entry to the log.
  bar->set_MaxValue(0.9f);
  bar->set_Value(0.8f);
  bar->set_MaxValue(0.6f);
  EXPECT_FLOAT_EQ(bar->get_Value(), 0.6f);
  // One entry for each real change: 5 clamped to 1, -2 clamped to 0, the raised minimum, the plain
  // 0.8 and the lowered maximum.
  EXPECT_EQ(changes, (std::vector<float>{1.0f, 0.0f, 0.4f, 0.8f, 0.6f}));
}

TEST_F(dfProgressBarTest, AsASliderWheelAndArrowsStepByATenthOfTheRange) {
  struct Row {
    const char* name;
    bool slider;
    float wheel;
    int key;
    float expected;
  };
  const int none = 0, left = static_cast<int>(engine::KeyCode::LeftArrow),
            right = static_cast<int>(engine::KeyCode::RightArrow), other = static_cast<int>(engine::KeyCode::UpArrow);
  // The wheel delta is rounded to whole notches, a half going to the even number: 0.5 gives 0 and
  // -1.5 gives -2. A positive notch lowers the value, so -2 notches of 0.1 take 0.5 to 0.7.
  const Row rows[] = {
      {"half a notch rounds to nothing", true, 0.5f, none, 0.5f},
      {"one notch down", true, 1.0f, none, 0.4f},
      {"minus one and a half rounds to two up", true, -1.5f, none, 0.7f},
      {"left arrow", true, 0.0f, left, 0.4f},
      {"right arrow", true, 0.0f, right, 0.6f},
      {"another key", true, 0.0f, other, 0.5f},
      {"not a slider", false, -1.0f, right, 0.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts again from the middle, so no result depends on the row before it.
    bar->set_Value(0.5f);
    bar->set_ActAsSlider(row.slider);
    int wheelEvents = 0, keyEvents = 0;
    // The listeners capture counters that live for one pass of the loop, so they must be removed
    // by their tokens before the pass ends.
    const auto wheelToken = bar->MouseWheel.AddListener([&wheelEvents](dfControl*, dfMouseEventArgs*) { ++wheelEvents; });
    const auto keyToken = bar->KeyDown.AddListener([&keyEvents](dfControl*, dfKeyEventArgs*) { ++keyEvents; });
    bool used = false;
    if (row.key == none) {
      dfMouseEventArgs args(bar, dfMouseButtons::None, 0, engine::Ray(), Vector2(), row.wheel);
      bar->OnMouseWheel(&args);
      used = args.Used;
      // A slider takes the wheel event even when the rounded step is zero and the value stays put.
      EXPECT_EQ(used, row.slider);
    } else {
      dfKeyEventArgs args(bar, row.key, false, false, false);
      bar->OnKeyDown(&args);
      used = args.Used;
      EXPECT_EQ(used, row.slider && row.key != other);
    }
    EXPECT_NEAR(bar->get_Value(), row.expected, 1e-5f);
    // Input the bar did not take still reaches the base's event.
    EXPECT_EQ(wheelEvents + keyEvents, used ? 0 : 1);
    bar->MouseWheel.RemoveListener(wheelToken);
    bar->KeyDown.RemoveListener(keyToken);
  }
}

TEST_F(dfProgressBarTest, ThePointerSetsTheValueAlongTheTrackClampedToItsEnds) {
  bar->set_ActAsSlider(true);
  // Needed for the focus check below: the press is expected to give the bar the focus, too.
  bar->set_CanFocus(true);
  struct Row {
    float pixels;
    float expected;
  };
  // Over a track of 200 pixels, 50 is a quarter; -40 and 260 lie beyond the ends and give the
  // minimum and the maximum.
  const Row rows[] = {{100.0f, 0.5f}, {50.0f, 0.25f}, {-40.0f, 0.0f}, {260.0f, 1.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pixels);
    dfMouseEventArgs down = PointerAt(row.pixels);
    bar->OnMouseDown(&down);
    EXPECT_NEAR(bar->get_Value(), row.expected, 1e-3f);
    EXPECT_TRUE(down.Used);
  }
  EXPECT_TRUE(bar->get_HasFocus());
  // The last press left the value at 1, so 0.75 can only come from this move.
  dfMouseEventArgs drag = PointerAt(150.0f);
  bar->OnMouseMove(&drag);
  EXPECT_NEAR(bar->get_Value(), 0.75f, 1e-3f);
  // Moving without the left button changes nothing.
  dfMouseEventArgs hover = PointerAt(20.0f, dfMouseButtons::None);
  bar->OnMouseMove(&hover);
  EXPECT_NEAR(bar->get_Value(), 0.75f, 1e-3f);
  EXPECT_FALSE(hover.Used);
}

TEST_F(dfProgressBarTest, TheFillStretchesToTheValueOrIsCutByIt) {
  bar->set_BackgroundSprite("track");
  // The order is left, right, top, bottom: 200 - 4 - 6 leaves 190 pixels of width and 20 - 2 - 2
  // leaves 16 of height.
  bar->set_Padding(engine::RectOffset(4, 6, 2, 2));
  const float p = bar->PixelsToUnits();
  struct Row {
    const char* name;
    const char* sprite;
    dfProgressFillMode mode;
    float value;
    // A plain quad has 4 vertices, a sprite sliced by its border 16, and an empty fill none.
    int fillVertices;
    float fillWidth;
  };
  // The padded fill area is 190 x 16 pixels.
  const Row rows[] = {
      {"stretched to half", "flat", dfProgressFillMode::Stretch, 0.5f, 4, 95.0f},
      {"stretched at the minimum keeps the border", "bar", dfProgressFillMode::Stretch, 0.0f, 16, 6.0f},
      {"cut to a quarter", "flat", dfProgressFillMode::Fill, 0.25f, 4, 47.5f},
      {"cut at the minimum is empty", "flat", dfProgressFillMode::Fill, 0.0f, 0, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bar->set_ProgressSprite(row.sprite);
    bar->set_FillMode(row.mode);
    bar->set_Value(row.value);
    dfRenderData* data = bar->Render();
    ASSERT_NE(data, nullptr);
    // The background quad takes the first 4 vertices, so the fill starts at index 4.
    ASSERT_EQ(data->Vertices.Count(), 4 + row.fillVertices);
    // The background covers the whole bar.
    EXPECT_NEAR(data->Vertices[1].x - data->Vertices[0].x, 200.0f * p, 1e-5f);
    // Without a fill there is no vertex 4 to read.
    if (row.fillVertices == 0) continue;
    float minX = data->Vertices[4].x, maxX = data->Vertices[4].x;
    for (int i = 4; i < data->Vertices.Count(); ++i) {
      minX = std::min(minX, data->Vertices[i].x);
      maxX = std::max(maxX, data->Vertices[i].x);
    }
    EXPECT_NEAR(minX - data->Vertices[0].x, 4.0f * p, 1e-5f);
    // The tolerance is one pixel. At the minimum the stretched sprite does not shrink below its
    // borders, 3 + 3 = 6 pixels.
    EXPECT_NEAR(maxX - minX, row.fillWidth * p, 1.0f * p);
  }
}

}  // namespace
