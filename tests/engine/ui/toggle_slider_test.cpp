/*
 * Drives toggles and a slider with a scripted mouse and checks their state, their graphics and the
 * change events they raise. Each press, move or release steps the player one frame, so its effect
 * can be checked on the next line. Listeners append to vectors, which lets a test check both the
 * reported values and how often they were reported.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

TEST_F(UiTest, AToggleGroupKeepsOneOn) {
  auto* group = canvasObject->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::vector<bool>> changes(3);
  for (int i = 0; i < 3; ++i) {
    Image* box = Graphic("Toggle", {100.0f * static_cast<float>(i), 0.0f}, {50.0f, 50.0f});
    Image* check = Graphic("Check", {10.0f, 10.0f}, {30.0f, 30.0f}, box->gameObject());
    // The check lies over the middle of the box, where the test clicks, so it gives up pointer
    // hits to the box that carries the toggle.
    check->set_takesPointerHits(false);
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->set_checkGraphic(check);
    // The first toggle is on before it joins the group and before its listener is added, so the
    // lists hold only later changes.
    toggle->SetIsOnWithoutNotify(i == 0);
    toggle->set_group(group);
    toggle->valueChanged().AddListener([&changes, i](bool on) { changes[static_cast<std::size_t>(i)].push_back(on); });
    toggles.push_back(toggle);
  }
  // The second box spans x 100 to 150, so this click lands in it.
  Click({125.0f, 25.0f});
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_FALSE(toggles[0]->checkGraphic()->enabled());
  EXPECT_TRUE(toggles[1]->checkGraphic()->enabled());
  // The one that is on stays on when clicked again.
  Click({125.0f, 25.0f});
  EXPECT_TRUE(toggles[1]->isOn());
  // The group's rule holds for code as well as for clicks.
  toggles[1]->set_isOn(false);
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));
  // One entry each: the refused attempts to switch off raised no event.
  EXPECT_EQ(changes[0], (std::vector<bool>{false}));
  EXPECT_EQ(changes[1], (std::vector<bool>{true}));
  EXPECT_TRUE(changes[2].empty());

  // A group that allows none lets it go.
  group->set_allowSwitchOff(true);
  Click({125.0f, 25.0f});
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiTest, AToggleOutsideAGroupFlipsOnClick) {
  Image* box = Graphic("Toggle", {0.0f, 0.0f}, {50.0f, 50.0f});
  auto* toggle = box->gameObject()->AddComponent<Toggle>();
  std::vector<bool> changes;
  toggle->valueChanged().AddListener([&](bool on) { changes.push_back(on); });
  Click({25.0f, 25.0f});
  Click({25.0f, 25.0f});
  toggle->set_interactable(false);
  Click({25.0f, 25.0f});
  // The third click comes after the toggle stopped being interactable, so it adds nothing.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Image* track = Graphic("Slider", {100.0f, 100.0f}, {200.0f, 20.0f});
    slider = track->gameObject()->AddComponent<Slider>();
    fill = RectOf(Element("Fill", {}, {}, track->gameObject()));
    fill->Stretch();
    slider->set_fillRect(fill);
    slider->set_maxValue(10.0f);
    // Added after the range is set, so the list starts empty for each test.
    slider->valueChanged().AddListener([this](float v) { values.push_back(v); });
  }
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  std::vector<float> values;
};

TEST_F(SliderTest, DragSetsTheValueAndRaisesOncePerChange) {
  slider->set_wholeNumbers(true);
  Press({100.0f, 110.0f});  // the left end: already the minimum
  EXPECT_TRUE(values.empty());
  // Across the slider in small steps, several frames for each whole number.
  for (float x = 100.0f; x <= 320.0f; x += 4.0f) MoveMouse({x, 110.0f});
  // The track ends at x 300, so this point is past it and the value must stay at the maximum.
  Release({320.0f, 110.0f});
  EXPECT_EQ(slider->value(), 10.0f);
  ASSERT_FALSE(values.empty());
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(values[i], std::round(values[i]));
    if (i > 0) {
      // Strictly greater, so a repeated value fails: each whole number covers 20 units of track
      // and the mouse moves 4 per frame.
      EXPECT_GT(values[i], values[i - 1]);
    }
  }
  EXPECT_EQ(values.back(), 10.0f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
  // Setting what is already there raises nothing.
  const std::size_t count = values.size();
  slider->set_value(10.0f);
  // Clamps to 10, which is the current value, so it counts as no change.
  slider->set_value(12.0f);
  EXPECT_EQ(values.size(), count);
}

TEST_F(SliderTest, PressJumpsToThePointerAndValuesClamp) {
  Press({150.0f, 110.0f});
  Release({150.0f, 110.0f});
  // (150 - 100) / 200 is a quarter of the track, and a quarter of 0 to 10 is 2.5.
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
  slider->set_value(-4.0f);
  EXPECT_EQ(slider->value(), 0.0f);
  slider->set_wholeNumbers(true);
  slider->set_value(6.6f);
  EXPECT_EQ(slider->value(), 7.0f);
  // Listeners get the value after clamping and rounding: -4 arrives as 0 and 6.6 as 7.
  EXPECT_EQ(values, (std::vector<float>{2.5f, 0.0f, 7.0f}));
  slider->set_interactable(false);
  Press({300.0f, 110.0f});
  EXPECT_EQ(slider->value(), 7.0f);
}

}  // namespace
}  // namespace engine::ui
