/*
 * Drives a slider through its setters and its mouse, wheel and key handlers, then reads back the
 * value, the announced changes and the places of thumb and fill. A fixture holds one slider on a
 * test scene and records what it announces; pointer tests turn a share of the track into a ray, so
 * they go through the slider's own geometry. In the fixture's tables one slider serves all rows,
 * so a row begins in the state the row before it left. The tests outside the fixture build their
 * own scenes, and those about scaling let frames run before they measure anything.
 */
#include "ui/controls/df_slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/key_code.h"
#include "ui/controls/df_sprite.h"
#include "ui/support/atlas_fixtures.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using uitest::UiScene;

// The slider is 200 x 20 pixels and its range runs from 0 to 100, so one unit of value is two
// pixels along a horizontal track.
class dfSliderTest : public testing::Test {
 protected:
  void SetUp() override {
    // Only "framed" has a border, which is what separates nine-sliced drawing from a plain quad in
    // the track test.
    atlas = uitest::MakeAtlas("atlas", {uitest::AtlasSprite("track", {50.0f, 10.0f}),
                                        uitest::AtlasSprite("framed", {50.0f, 10.0f}, engine::RectOffset(3, 3, 2, 2)),
                                        uitest::AtlasSprite("fill", {50.0f, 10.0f})});
    scene.manager->set_DefaultAtlas(atlas);
    slider = scene.Add<dfSlider>(10, 10, 200, 20);
    // Records announced values in order, so a test can check both how often the event fired and
    // with what. A test that sets up a value first must clear the list before it counts.
    slider->ValueChanged.AddListener([this](dfControl*, float value) { changes.push_back(value); });
  }

  // A mouse event whose ray meets the slider's plane at `share` of the way from the
  // track's left (horizontal) or top (vertical) end.
  dfMouseEventArgs PointerAt(float share, dfMouseButtons buttons = dfMouseButtons::Left) {
    // The ends are read anew on every call, so orientation has to be set before an event is made.
    // A share above 1 extrapolates past the far end: 1.5 on this slider lies 100 pixels beyond it.
    const std::array<Vector3, 2> ends = slider->trackEndPoints(true);
    const Vector3 point = ends[0] + (ends[1] - ends[0]) * share;
    // The ray starts 5 units in front of the point and runs straight along z, so it meets the
    // slider's plane at exactly that point.
    return dfMouseEventArgs(slider, buttons, 1, engine::Ray(point + Vector3(0.0f, 0.0f, -5.0f), Vector3::forward),
                            Vector2(), 0.0f);
  }
  dfKeyEventArgs Key(engine::KeyCode key) { return dfKeyEventArgs(slider, static_cast<int>(key), false, false, false); }

  UiScene scene;
  dfAtlas* atlas = nullptr;
  dfSlider* slider = nullptr;
  std::vector<float> changes;
};

// A value goes to the nearest step and is held within 0 to 100. With step 5, 47.3 is 9.46 steps
// and becomes 9 x 5 = 45, while 47.5 is 9.5 steps and becomes 50. A step of 0 turns rounding off.
TEST_F(dfSliderTest, ValuesRoundToTheStepAndStayInTheRange) {
  const struct {
    float step, assigned, expected;
  } rows[] = {{5, 47.3f, 45}, {5, 47.5f, 50}, {0, 47.3f, 47.3f}, {1, 150, 100}, {1, -4, 0}, {30, 50, 60}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "step " << row.step << " value " << row.assigned);
    // The step goes first because changing it can move the current value; the assignment after it
    // then decides the result alone.
    slider->set_StepSize(row.step);
    slider->set_Value(row.assigned);
    EXPECT_FLOAT_EQ(slider->get_Value(), row.expected);
  }
}

// Events carry the value after clamping, and an assignment that ends at the current value is
// silent.
TEST_F(dfSliderTest, AChangeIsAnnouncedOnce) {
  // 150 is clamped to 100 and announced as 100, so assigning 100 next is no change and adds no
  // second entry.
  slider->set_Value(150.0f);
  slider->set_Value(100.0f);
  EXPECT_EQ(changes, std::vector<float>{100.0f});
  // The range drags the value along.
  slider->set_Value(10.0f);
  // Drops the 100 and the 10 recorded so far, leaving just the event that raising the minimum
  // causes.
  changes.clear();
  slider->set_MinValue(20.0f);
  EXPECT_EQ(changes, std::vector<float>{20.0f});
  // A new step floors the value onto it.
  slider->set_MinValue(0.0f);
  // The step goes from 50 down to 30, since 50 / 30 is 1.67 and is floored to 1. Assigning 50 with
  // a step of 30 already set gives 60 instead, because assignment rounds to the nearest step.
  slider->set_Value(50.0f);
  slider->set_StepSize(30.0f);
  EXPECT_EQ(slider->get_Value(), 30.0f);
  // A negative step is stored as 0, the setting that leaves values unrounded.
  slider->set_StepSize(-3.0f);
  EXPECT_EQ(slider->get_StepSize(), 0.0f);
}

// The minimum sits at the left end, at the right end when right-to-left, and at the bottom when
// vertical. A share of 0.25 from the top of a vertical track is therefore 75, and a pointer beyond
// the track gives the nearest limit.
TEST_F(dfSliderTest, PointerSetsTheValueFromTheMinimumEnd) {
  const struct {
    dfOrientation orientation;
    bool rightToLeft;
    float share;  // from the left or top end
    float expected;
  } rows[] = {
      {dfOrientation::Horizontal, false, 0.25f, 25},  {dfOrientation::Horizontal, false, 1.5f, 100},
      {dfOrientation::Horizontal, true, 1.0f, 0},     {dfOrientation::Horizontal, true, 0.25f, 75},
      {dfOrientation::Vertical, false, 1.0f, 0},      {dfOrientation::Vertical, false, 0.25f, 75},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(row.orientation) << row.rightToLeft << " at " << row.share);
    slider->set_Orientation(row.orientation);
    slider->set_RightToLeft(row.rightToLeft);
    dfMouseEventArgs down = PointerAt(row.share);
    slider->OnMouseDown(&down);
    // The tolerance is just over half a unit, the most that rounding to whole numbers can move a
    // value.
    EXPECT_NEAR(slider->get_Value(), row.expected, 0.51f);
    EXPECT_TRUE(down.Used);
    // No row expects 50, so going back to it proves that the drag sets the value by itself and
    // doesn't just keep what the press left.
    slider->set_Value(50.0f);
    dfMouseEventArgs drag = PointerAt(row.share);
    slider->OnMouseMove(&drag);
    EXPECT_NEAR(slider->get_Value(), row.expected, 0.51f);
  }
  // Moving without the button pressed changes nothing.
  slider->set_Value(50.0f);
  // The slider is still vertical from the last row, so share 0 is its maximum end; a move wrongly
  // taken for a drag would show as 100.
  dfMouseEventArgs hover = PointerAt(0.0f, dfMouseButtons::None);
  slider->OnMouseMove(&hover);
  EXPECT_EQ(slider->get_Value(), 50.0f);
}

// Arrow keys count only along the slider's own axis, and right-to-left reverses the horizontal
// ones but not the vertical ones. A wheel notch up lowers a horizontal slider in both directions
// and raises a vertical one. An arrow across the axis must stay unused, so that something else can
// still take it.
TEST_F(dfSliderTest, WheelAndArrowKeysStepByTheKeyIncrement) {
  slider->set_KeyIncrement(5.0f);
  const struct {
    dfOrientation orientation;
    bool rightToLeft;
    engine::KeyCode key;  // KeyCode::None: a wheel notch up
    float expected;       // from 50
    bool used;
  } rows[] = {
      {dfOrientation::Horizontal, false, engine::KeyCode::RightArrow, 55, true},
      {dfOrientation::Horizontal, false, engine::KeyCode::LeftArrow, 45, true},
      {dfOrientation::Horizontal, true, engine::KeyCode::RightArrow, 45, true},
      {dfOrientation::Horizontal, false, engine::KeyCode::UpArrow, 50, false},
      {dfOrientation::Vertical, false, engine::KeyCode::UpArrow, 55, true},
      {dfOrientation::Vertical, true, engine::KeyCode::DownArrow, 45, true},
      {dfOrientation::Horizontal, false, engine::KeyCode::None, 45, true},
      {dfOrientation::Horizontal, true, engine::KeyCode::None, 45, true},
      {dfOrientation::Vertical, false, engine::KeyCode::None, 55, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(row.orientation) << row.rightToLeft << " key "
                                    << static_cast<int>(row.key));
    slider->set_Orientation(row.orientation);
    slider->set_RightToLeft(row.rightToLeft);
    slider->set_Value(50.0f);
    if (row.key == engine::KeyCode::None) {
      // The last argument is the wheel movement, positive for a notch up. The ray is left at its
      // default, since the wheel steps from the current value and not from a pointer position.
      dfMouseEventArgs wheel(slider, dfMouseButtons::None, 0, engine::Ray(), Vector2(), 1.0f);
      slider->OnMouseWheel(&wheel);
      EXPECT_EQ(wheel.Used, row.used);
    } else {
      dfKeyEventArgs key = Key(row.key);
      slider->OnKeyDown(&key);
      EXPECT_EQ(key.Used, row.used);
    }
    EXPECT_EQ(slider->get_Value(), row.expected);
  }
  // Keys already used do nothing.
  dfKeyEventArgs used = Key(engine::KeyCode::UpArrow);
  // The last row left a vertical slider at 55, where an unused up arrow would give 60.
  used.Use();
  slider->OnKeyDown(&used);
  EXPECT_EQ(slider->get_Value(), 55.0f);
}

// The thumb is moved along the track, while a progress control that isn't a sprite is resized.
// Both start at 10 x 10, so the expected width can't be there by chance.
TEST_F(dfSliderTest, IndicatorsFollowTheValue) {
  dfControl* thumb = scene.Add<uitest::QuadControl>(0, 0, 10, 10, slider->transform(), "thumb");
  dfControl* bar = scene.Add<uitest::QuadControl>(0, 0, 10, 10, slider->transform(), "bar");
  slider->set_Thumb(thumb);
  slider->set_Progress(bar);
  slider->set_FillMode(dfFillMode::Stretch);
  slider->set_Value(50.0f);
  // A plain control stretches to the value: half of 200 pixels.
  EXPECT_FLOAT_EQ(bar->get_Width(), 100.0f);
  EXPECT_EQ(bar->get_RelativePosition(), Vector3(0.0f, 0.0f, 0.0f));
  // At 50 of 100 the thumb belongs midway between the ends, so the check doesn't depend on which
  // end is the minimum. Its pivot is made the centre, which lets its transform position be
  // compared with a point on the track.
  const std::array<Vector3, 2> ends = slider->trackEndPoints(true);
  EXPECT_LT(Vector3::Distance(thumb->transform()->position(), (ends[0] + ends[1]) * 0.5f), 1e-4f);
  EXPECT_EQ(thumb->get_Pivot(), dfPivotPoint::MiddleCenter);

  // An empty range hides both.
  slider->set_MaxValue(0.0f);
  EXPECT_FALSE(thumb->get_IsVisible());
  EXPECT_FALSE(bar->get_IsVisible());
}

// A sprite keeps the slider's full 200 x 20 size and is cut by its fill amount instead, here 30 /
// 100 = 0.3. A plain fill keeps the left or the top part, so right-to-left and vertical sliders,
// whose minimum is at the other end, need it inverted.
TEST_F(dfSliderTest, ASpriteProgressIsFilled) {
  dfSprite* fill = scene.Add<dfSprite>(0, 0, 10, 10, slider->transform(), "fill");
  fill->set_SpriteName("fill");
  slider->set_Progress(fill);
  const struct {
    dfOrientation orientation;
    bool rightToLeft;
    dfFillDirection direction;
    bool inverted;
  } rows[] = {
      {dfOrientation::Horizontal, false, dfFillDirection::Horizontal, false},
      {dfOrientation::Horizontal, true, dfFillDirection::Horizontal, true},
      {dfOrientation::Vertical, false, dfFillDirection::Vertical, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.orientation));
    slider->set_Orientation(row.orientation);
    slider->set_RightToLeft(row.rightToLeft);
    slider->set_Value(30.0f);
    EXPECT_FLOAT_EQ(fill->get_FillAmount(), 0.3f);
    EXPECT_EQ(fill->get_FillDirection(), row.direction);
    EXPECT_EQ(fill->get_InvertFill(), row.inverted);
    EXPECT_EQ(fill->get_Size(), Vector2(200.0f, 20.0f));
  }
}

// A border gives 16 vertices, four for each corner, and no border gives 4. An unknown name still
// returns render data, but empty; it comes last, so it also shows that the 16 vertices before it
// are dropped.
TEST_F(dfSliderTest, TheTrackIsPlainOrNineSliced) {
  const struct {
    const char* sprite;
    int vertices;
  } rows[] = {{"track", 4}, {"framed", 16}, {"missing", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.sprite);
    slider->set_BackgroundSprite(row.sprite);
    dfRenderData* data = slider->Render();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Vertices.Count(), row.vertices);
  }
}

// A slider enabled with an empty size gets 100 x 25.
TEST(dfSlider, ANewSliderWithoutASizeTakesTheDefault) {
  UiScene scene;
  dfSlider* slider = scene.Add<dfSlider>(0, 0, 0, 0);
  // The size is emptied while the slider is disabled, so it is the enabling that has to supply the
  // default.
  slider->set_enabled(false);
  slider->set_Size(Vector2(0.0f, 0.0f));
  slider->set_enabled(true);
  EXPECT_EQ(slider->get_Size(), Vector2(100.0f, 25.0f));
}

// The game's pause panel: a GUI laid out for a design frame that the screen shows
// smaller or larger, its sliders made after the manager woke. The manager's first update
// scales every control's local position to the new screen; the thumb must still mark
// the value on its track, as the fill does.
TEST(dfSlider, TheThumbMarksTheValueUnderAScaledDesignFrame) {
  // The screen's height is from a third of the design height (480 / 1440) to four thirds of it
  // (1440 / 1080), with one row at exactly 1 where nothing should shift.
  const struct {
    int screenWidth, screenHeight, designHeight;
    float value;
    dfOrientation orientation;
    bool rightToLeft;
  } rows[] = {
      {1024, 768, 1440, 0.25f, dfOrientation::Horizontal, false},
      {1024, 768, 1440, 0.8f, dfOrientation::Horizontal, false},
      {640, 480, 1440, 0.5f, dfOrientation::Horizontal, false},
      {640, 480, 1440, 1.0f, dfOrientation::Horizontal, true},
      {1920, 1080, 1080, 0.35f, dfOrientation::Horizontal, false},
      {1280, 800, 1200, 0.7f, dfOrientation::Vertical, false},
      {2560, 1440, 1080, 0.6f, dfOrientation::Horizontal, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.screenWidth << " x " << row.screenHeight << " value " << row.value
                                    << " orientation " << static_cast<int>(row.orientation) << " rtl "
                                    << row.rightToLeft);
    UiScene scene;
    scene.UseDesignFrame(row.screenWidth, row.screenHeight, 1920, row.designHeight);
    const bool vertical = row.orientation == dfOrientation::Vertical;
    dfControl* panel = scene.Add(600, 400, 600, 600, nullptr, "panel");
    // The long side follows the orientation, so the track is 320 design pixels long either way.
    auto* slider = scene.Add<dfSlider>(220, 138, vertical ? 24.0f : 320.0f, vertical ? 320.0f : 24.0f,
                                       panel->transform(), "slider");
    slider->set_Orientation(row.orientation);
    slider->set_RightToLeft(row.rightToLeft);
    slider->set_MinValue(0.0f);
    slider->set_MaxValue(1.0f);
    // The row values are multiples of 0.05, so rounding to the step leaves them where they are.
    // The value itself is assigned after range and step, because those setters can change it.
    slider->set_StepSize(0.05f);
    // A 36-pixel thumb on a 24-pixel track is centred across it at (24 - 36) / 2 = -6.
    dfControl* thumb = scene.Add(0, -6, 36, 36, slider->transform(), "thumb");
    thumb->set_Anchor(dfAnchorFlags::None);
    slider->set_Thumb(thumb);
    slider->set_Value(row.value);
    // The value isn't assigned again after the scaling, so the slider has to put the thumb right
    // by itself.
    scene.Frame(3);

    // Read after the frames, because the track is scaled along with the other controls.
    const std::array<Vector3, 2> ends = slider->trackEndPoints(true);
    // Horizontal tracks run from their left end, vertical ones (and right-to-left ones)
    // from their far end back.
    const bool fromEnd = vertical || row.rightToLeft;
    // A vertical slider at 0.7 has its thumb 30% of the way down from the top; the right-to-left
    // row at 1.0 has it on the left end.
    const Vector3 expected = fromEnd ? ends[1] + (ends[0] - ends[1]) * row.value : ends[0] + (ends[1] - ends[0]) * row.value;
    const float pixel = slider->PixelsToUnits();
    const Vector3 centre = thumb->GetCenter();
    // Distances are in world units, so the limit of half a pixel is converted through the slider's
    // own scale.
    EXPECT_LT(Vector3::Distance(centre, expected), 0.5f * pixel)
        << "thumb (" << centre.x / pixel << ", " << centre.y / pixel << ") px, expected (" << expected.x / pixel << ", "
        << expected.y / pixel << ") px";
  }
}

// The manager tells the controls of a resolution change in descending render order, and
// where that is equal (before the first render) in reverse hierarchy order: a thumb
// under the slider is told first, a thumb beside it and made before it is told after
// the slider. The thumb must mark the value whichever way round.
TEST(dfSlider, TheThumbMarksTheValueWhicheverOrderTheResolutionChangeComesIn) {
  // The rows vary where the thumb stands in the hierarchy relative to the slider, which decides
  // which of them hears of the change first.
  const struct {
    const char* name;
    int controlsBefore;  // siblings of the slider made before it
    bool thumbBeside;    // the thumb is the slider's sibling (made first), not its child
  } rows[] = {
      {"child thumb, third in its panel", 2, false},
      {"sibling thumb made before the slider", 0, true},
      {"sibling thumb, slider fourth in its panel", 2, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    UiScene scene;
    // Width and height shrink by the same factor, 1024 / 1920 = 768 / 1440 = 0.533, so only the
    // order of notification differs between rows.
    scene.UseDesignFrame(1024, 768, 1920, 1440);
    dfControl* panel = scene.Add(600, 400, 600, 600, nullptr, "panel");
    for (int i = 0; i < row.controlsBefore; ++i) scene.Add(10, 10 + 40.0f * i, 100, 30, panel->transform(), "label");
    // A sibling thumb has to be created before the slider to come ahead of it in the hierarchy; a
    // child thumb can only be made once its parent exists, hence the two places of creation.
    dfControl* thumb = row.thumbBeside ? scene.Add(0, 0, 36, 36, panel->transform(), "thumb") : nullptr;
    auto* slider = scene.Add<dfSlider>(220, 138, 320, 24, panel->transform(), "slider");
    if (thumb == nullptr) thumb = scene.Add(0, -6, 36, 36, slider->transform(), "thumb");
    thumb->set_Anchor(dfAnchorFlags::None);
    slider->set_MinValue(0.0f);
    slider->set_MaxValue(1.0f);
    slider->set_StepSize(0.05f);
    slider->set_Thumb(thumb);
    slider->set_Value(0.25f);
    scene.Frame(3);

    const std::array<Vector3, 2> ends = slider->trackEndPoints(true);
    const Vector3 expected = ends[0] + (ends[1] - ends[0]) * 0.25f;
    const float pixel = slider->PixelsToUnits();
    const Vector3 centre = thumb->GetCenter();
    EXPECT_LT(Vector3::Distance(centre, expected), 0.5f * pixel)
        << "thumb (" << centre.x / pixel << ", " << centre.y / pixel << ") px, expected (" << expected.x / pixel << ", "
        << expected.y / pixel << ") px";
  }
}

}  // namespace
