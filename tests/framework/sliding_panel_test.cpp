/*
 * Checks a panel that lets its content be dragged a limited distance and glides it home again.
 * Pointer input or direct calls change the offset, and the target's anchored position then follows
 * over several frames. That is why the offset is checked soon after a change, while the position
 * is checked after a run of frames.
 */
#include "framework/sliding_panel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Vector2;

class SlidingPanelTest : public engine::ui::UiTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, as the elements below are built with the base fixture's
    // helpers. The step at the end lets the new panel start before a test uses it.
    UiTest::SetUp();
    area = Graphic("Area", {100.0f, 100.0f}, {400.0f, 300.0f});
    content = engine::ui::RectOf(Element("Content", {0.0f, 0.0f}, {100.0f, 100.0f}, area->gameObject()));
    panel = area->gameObject()->AddComponent<SlidingPanel>();
    panel->target = engine::Ref<engine::ui::RectTransform>(content);
    player.Step();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) player.Step();
  }

  engine::ui::Image* area = nullptr;
  engine::ui::RectTransform* content = nullptr;
  SlidingPanel* panel = nullptr;
};

TEST_F(SlidingPanelTest, FollowsTheDragUpToItsLimitAndGlidesHomeOnRelease) {
  Press({300.0f, 250.0f});
  // Five moves of 60 units carry the pointer from x 300 to 600, which is where the release below
  // takes place.
  for (int i = 1; i <= 5; ++i) MoveMouse({300.0f + 60.0f * static_cast<float>(i), 250.0f});
  Frames(1);
  // 300 units dragged to the right: the offset stops at 200 in that direction.
  EXPECT_NEAR(panel->get_Offset().x, 200.0f, 1e-3f);
  EXPECT_NEAR(panel->get_Offset().y, 0.0f, 1e-3f);
  Frames(60);
  EXPECT_NEAR(content->anchoredPosition().x, 200.0f, 0.5f);

  Release({600.0f, 250.0f});
  EXPECT_EQ(panel->get_Offset(), Vector2());
  // It glides: one frame after the release it is still most of the way out.
  EXPECT_GT(content->anchoredPosition().x, 150.0f);
  Frames(60);
  EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 0.5f);
}

TEST_F(SlidingPanelTest, APressDuringTheSlideBackZeroesTheOffsetWithoutAJump) {
  panel->set_Offset({0.0f, 150.0f});
  Frames(60);
  panel->ResetOffset({});
  Frames(3);
  const float before = content->anchoredPosition().y;
  // The lambda runs one frame, so this is the distance the content glides in a single frame. It
  // serves as the limit for the movement during the press.
  const float stepBefore = before - [&] {
    Frames(1);
    return content->anchoredPosition().y;
  }();
  const float mid = content->anchoredPosition().y;
  // Gives the press a non-zero offset to clear, so the zero below can't be left over from the
  // reset.
  panel->AddOffset({0.0f, 40.0f});
  Press({300.0f, 250.0f});
  EXPECT_EQ(panel->get_Offset(), Vector2());
  const float after = content->anchoredPosition().y;
  // Still on its way home, by no more than a frame's glide.
  EXPECT_GT(before, 0.0f);
  EXPECT_LT(after, mid);
  // The extra 1% allows for rounding. A jump straight to the new offset would exceed this limit.
  EXPECT_LE(mid - after, stepBefore * 1.01f);
}

TEST_F(SlidingPanelTest, TheOffsetKeepsItsDirectionWhenClamped) {
  struct Row {
    Vector2 drag, expected;
  };
  // The limit applies to the length, not to x and y separately. {300, 400} has length 500, so it
  // is scaled by 200 / 500 = 0.4 to {120, 160}; the drag of 120 is within the limit and stays as
  // it is.
  const Row rows[] = {
      {{300.0f, 0.0f}, {200.0f, 0.0f}},
      {{0.0f, -120.0f}, {0.0f, -120.0f}},
      {{300.0f, 400.0f}, {120.0f, 160.0f}},
      {{-200.0f, 0.0f}, {-200.0f, 0.0f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.drag.x << ", " << row.drag.y);
    panel->ResetOffset({});
    panel->AddOffset(row.drag);
    Frames(1);
    EXPECT_NEAR(panel->get_Offset().x, row.expected.x, 1e-3f);
    EXPECT_NEAR(panel->get_Offset().y, row.expected.y, 1e-3f);
  }
}

TEST_F(SlidingPanelTest, WithoutATargetOnlyTheOffsetMoves) {
  // With an empty reference the panel must still clamp 500 to 200 and leave its former target
  // alone.
  panel->target = engine::Ref<engine::ui::RectTransform>();
  panel->AddOffset({500.0f, 0.0f});
  Frames(10);
  EXPECT_NEAR(panel->get_Offset().x, 200.0f, 1e-3f);
  EXPECT_EQ(content->anchoredPosition(), Vector2());
}

}  // namespace
