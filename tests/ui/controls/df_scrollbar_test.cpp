#include "ui/controls/df_scrollbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// A vertical scrollbar 20 x 200 whose track fills it, with a thumb and two step buttons.
class dfScrollbarTest : public testing::Test {
 protected:
  void SetUp() override {
    bar = scene.Add<dfScrollbar>(10, 10, 20, 200);
    bar->set_Orientation(dfControlOrientation::Vertical);
    track = scene.Add(0, 0, 20, 200, bar->transform(), "track");
    thumb = scene.Add(0, 0, 20, 10, bar->transform(), "thumb");
    inc = scene.Add(0, 190, 20, 10, bar->transform(), "inc");
    dec = scene.Add(0, 0, 20, 10, bar->transform(), "dec");
    bar->set_Track(track);
    bar->set_Thumb(thumb);
    bar->set_IncButton(inc);
    bar->set_DecButton(dec);
    bar->ValueChanged.AddListener([this](dfControl*, float value) { changes.push_back(value); });
    scene.Frame();
  }

  void Press(dfControl* button) {
    dfMouseEventArgs args(button);
    args.Buttons = dfMouseButtons::Left;
    button->MouseDown.Invoke(button, &args);
  }

  uitest::UiScene scene;
  dfScrollbar* bar = nullptr;
  uitest::QuadControl* track = nullptr;
  uitest::QuadControl* thumb = nullptr;
  uitest::QuadControl* inc = nullptr;
  uitest::QuadControl* dec = nullptr;
  std::vector<float> changes;
};

TEST_F(dfScrollbarTest, ValueRule) {
  EXPECT_FLOAT_EQ(dfScrollbar().get_Value(), 1.0f);
  const struct {
    const char* name;
    float min, max, page, step, requested, value;
  } rows[] = {
      {"defaults: below a step", 0, 100, 1, 1, 99.7f, 99},
      {"defaults: above the range", 0, 100, 1, 1, 150, 99},
      {"defaults: below the range", 0, 100, 1, 1, -5, 0},
      {"step 10", 0, 100, 1, 10, 37, 30},
      {"step 0: continuous", 0, 100, 1, 0, 37.25f, 37.25f},
      {"a page of 25", 0, 100, 25, 1, 90, 75},
      {"max below min: min", 10, 5, 1, 1, 7, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    bar->set_StepSize(row.step);
    bar->set_MinValue(row.min);
    bar->set_MaxValue(row.max);
    bar->set_ScrollSize(row.page);
    bar->set_Value(row.requested);
    EXPECT_FLOAT_EQ(bar->get_Value(), row.value);
  }
}

TEST_F(dfScrollbarTest, ChangesAreReportedOnceAndRangeSettersReapplyTheRule) {
  bar->set_Value(40);
  bar->set_Value(40.000001f);  // approximately the same: no event
  bar->set_MaxValue(30);       // pulls the value down to 29
  EXPECT_EQ(changes, (std::vector<float>{40, 29}));
  bar->set_ScrollSize(-4);
  EXPECT_EQ(bar->get_ScrollSize(), 0);
  bar->set_StepSize(-1);
  EXPECT_EQ(bar->get_StepSize(), 0);
}

TEST_F(dfScrollbarTest, AutoHideFollowsTheWholeNumbersOfRangeAndPage) {
  bar->set_MaxValue(10);
  bar->set_AutoHide(true);
  const struct {
    float page;
    bool visible;
  } rows[] = {{9.5f, false}, {9.0f, true}, {10.0f, false}, {2.0f, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.page);
    bar->set_ScrollSize(row.page);
    EXPECT_EQ(bar->get_IsVisibleSelf(), row.visible);
  }
}

TEST_F(dfScrollbarTest, WheelAndKeysStepByTheIncrement) {
  bar->set_IncrementAmount(5);
  bar->set_Value(50);
  dfMouseEventArgs wheel(bar);
  wheel.WheelDelta = 1;
  bar->OnMouseWheel(&wheel);
  EXPECT_FLOAT_EQ(bar->get_Value(), 45);
  EXPECT_TRUE(wheel.get_Used());
  const struct {
    dfControlOrientation orientation;
    int key;
    float value;
  } rows[] = {{dfControlOrientation::Vertical, dfScrollbar::kKeyUp, 40},
              {dfControlOrientation::Vertical, dfScrollbar::kKeyDown, 45},
              {dfControlOrientation::Horizontal, dfScrollbar::kKeyLeft, 40},
              {dfControlOrientation::Horizontal, dfScrollbar::kKeyRight, 45}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    bar->set_Orientation(row.orientation);
    dfKeyEventArgs key(bar, row.key, false, false, false);
    bar->OnKeyDown(&key);
    EXPECT_FLOAT_EQ(bar->get_Value(), row.value);
    EXPECT_TRUE(key.get_Used());
  }
}

TEST_F(dfScrollbarTest, ThumbTakesThePageAndTravelsTheTrack) {
  bar->set_ScrollSize(25);
  bar->set_Value(0);
  EXPECT_EQ(thumb->get_Size(), Vector2(20, 50));
  EXPECT_EQ(thumb->get_RelativePosition(), Vector3(0, 0, 0));
  bar->set_Value(75);  // the last page: the thumb reaches the track's end
  EXPECT_EQ(thumb->get_RelativePosition(), Vector3(0, 150, 0));

  engine::RectOffset padding(3, 4, 5, 6);
  bar->set_ThumbPadding(padding);
  EXPECT_EQ(padding, engine::RectOffset(0, 0, 5, 6));  // the sides across the axis are cleared
  EXPECT_EQ(thumb->get_Size(), Vector2(20, 39));
  EXPECT_EQ(thumb->get_RelativePosition(), Vector3(0, 155, 0));

  bar->set_ScrollSize(100);  // nothing to scroll: no thumb
  EXPECT_FALSE(thumb->get_IsVisibleSelf());
}

TEST_F(dfScrollbarTest, StepButtonsWorkAgainAfterDisableAndEnable) {
  bar->set_Value(10);
  Press(inc);
  Press(dec);
  Press(dec);
  EXPECT_FLOAT_EQ(bar->get_Value(), 9);
  bar->set_enabled(false);
  Press(inc);
  EXPECT_FLOAT_EQ(bar->get_Value(), 9);
  bar->set_enabled(true);
  Press(inc);  // subscribed again, and only once
  EXPECT_FLOAT_EQ(bar->get_Value(), 10);

  // A new button takes the subscription with it.
  uitest::QuadControl* other = scene.Add(0, 100, 20, 10, bar->transform(), "other");
  bar->set_IncButton(other);
  Press(inc);
  EXPECT_FLOAT_EQ(bar->get_Value(), 10);
  Press(other);
  EXPECT_FLOAT_EQ(bar->get_Value(), 11);
}

TEST_F(dfScrollbarTest, HeldButtonRepeatsAfterTheInterval) {
  bar->set_Value(10);
  Press(inc);
  dfMouseEventArgs hover(inc);
  hover.Buttons = dfMouseButtons::Left;
  inc->MouseHover.Invoke(inc, &hover);
  EXPECT_FLOAT_EQ(bar->get_Value(), 11);  // the timer still runs
  scene.Frame(20);                        // a third of a second at 60 frames
  inc->MouseHover.Invoke(inc, &hover);
  EXPECT_FLOAT_EQ(bar->get_Value(), 12);
}

// A scrollbar made after its manager woke, under a GUI laid out for a design frame the
// screen shows at another size: the manager's first update scales every control's local
// position, and the thumb must still stand at the value's place on its track, whether
// the layout would put it back (anchored) or not.
TEST(dfScrollbar, TheThumbKeepsItsPlaceUnderAScaledDesignFrame) {
  const struct {
    int screenWidth, screenHeight, designHeight;
    float value;
    dfAnchorFlags thumbAnchor;
  } rows[] = {
      {1024, 768, 1440, 30, dfAnchorFlags::Top | dfAnchorFlags::Left},
      {1024, 768, 1440, 30, dfAnchorFlags::None},
      {640, 480, 1440, 75, dfAnchorFlags::None},
      {1920, 1080, 1080, 50, dfAnchorFlags::None},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.screenWidth << " x " << row.screenHeight << " value " << row.value
                                    << " anchor " << static_cast<int>(row.thumbAnchor));
    uitest::UiScene scene;
    scene.UseDesignFrame(row.screenWidth, row.screenHeight, 1920, row.designHeight);
    dfControl* panel = scene.Add(500, 300, 400, 400, nullptr, "panel");
    auto* bar = scene.Add<dfScrollbar>(40, 60, 20, 200, panel->transform(), "bar");
    bar->set_Orientation(dfControlOrientation::Vertical);
    dfControl* track = scene.Add(0, 0, 20, 200, bar->transform(), "track");
    dfControl* thumb = scene.Add(0, 0, 20, 10, bar->transform(), "thumb");
    thumb->set_Anchor(row.thumbAnchor);
    bar->set_Track(track);
    bar->set_Thumb(thumb);
    bar->set_ScrollSize(25);
    bar->set_Value(row.value);
    scene.Frame(3);

    // A page of 25 in 100 makes a 50-pixel thumb that travels 150 pixels.
    EXPECT_EQ(thumb->get_Size(), Vector2(20, 50));
    const float travel = 150.0f * row.value / 75.0f;
    const Vector3 place = thumb->get_RelativePosition();
    EXPECT_NEAR(place.x, 0.0f, 0.5f);
    EXPECT_NEAR(place.y, travel, 0.5f);
    // Where it is drawn: that far down from the track's top-left corner.
    const float pixel = bar->PixelsToUnits();
    const Vector3 offset = (thumb->GetCorners()[0] - track->GetCorners()[0]) / pixel;
    EXPECT_NEAR(offset.x, 0.0f, 0.5f);
    EXPECT_NEAR(offset.y, -travel, 0.5f);
  }
}

}  // namespace
