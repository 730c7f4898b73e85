#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// A 200 x 200 view on a 200 x 600 list whose top starts at the view's top.
class ScrollRectTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    MakeView();
  }
  void MakeView() {
    Image* view = Graphic("View", {100.0f, 100.0f}, {200.0f, 200.0f});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->set_horizontal(false);
    content = RectOf(Element("Content", {}, {}, view->gameObject()));
    content->Place({0.0f, 1.0f}, {0.0f, 0.0f}, {200.0f, 600.0f});
    scroll->set_content(content);
  }
  // Screen y of the content's top edge.
  float ContentTop() const { return content->GetWorldCorners()[1].y; }
  void Drag(float fromY, float toY, float step) {
    Press({200.0f, fromY});
    for (float y = fromY; step > 0 ? y < toY : y > toY; y += step) MoveMouse({200.0f, y + step});
    Release({200.0f, toY});
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndStopsAtItsEnds) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  scroll->set_glide(false);
  Drag(150.0f, 250.0f, 10.0f);
  EXPECT_NEAR(ContentTop(), 400.0f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-4f);
  // Far past the bottom end: the content's bottom stays on the view's bottom.
  Drag(110.0f, 290.0f, 30.0f);
  Drag(110.0f, 290.0f, 30.0f);
  Drag(110.0f, 290.0f, 30.0f);
  EXPECT_NEAR(ContentTop(), 700.0f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
  // And back past the top end.
  Drag(290.0f, 110.0f, -30.0f);
  Drag(290.0f, 110.0f, -30.0f);
  Drag(290.0f, 110.0f, -30.0f);
  EXPECT_NEAR(ContentTop(), 300.0f, 1e-3f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollRectTest, AGlideAfterReleaseSlowsAndStopsAtTheEnd) {
  Drag(150.0f, 200.0f, 25.0f);
  const float released = ContentTop();
  EXPECT_GT(scroll->velocity().y, 0.0f);
  player.Step();
  const float glided = ContentTop();
  EXPECT_GT(glided, released);
  const float firstSpeed = scroll->velocity().y;
  player.Step();
  EXPECT_LT(scroll->velocity().y, firstSpeed);
  for (int i = 0; i < 600; ++i) player.Step();
  EXPECT_EQ(scroll->velocity().y, 0.0f);
  EXPECT_LE(ContentTop(), 700.0f + 1e-3f);
  // A fast fling is stopped by the end.
  scroll->set_velocity({0.0f, 100000.0f});
  player.Step();
  EXPECT_NEAR(ContentTop(), 700.0f, 1e-3f);
  EXPECT_EQ(scroll->velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, WheelAndScrollPositionMoveTheContent) {
  std::vector<Vector2> positions;
  scroll->valueChanged().AddListener([&](Vector2 p) { positions.push_back(p); });
  input->SetMousePosition({200.0f, 200.0f});
  input->Scroll({0.0f, -1.0f});
  player.Step();
  EXPECT_NEAR(ContentTop(), 300.0f + scroll->scrollSensitivity(), 1e-3f);
  ASSERT_EQ(positions.size(), 1u);
  scroll->set_verticalNormalizedPosition(0.5f);
  EXPECT_NEAR(ContentTop(), 500.0f, 1e-3f);
  scroll->set_verticalNormalizedPosition(-3.0f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
  // At the top end, the wheel up changes nothing.
  scroll->set_verticalNormalizedPosition(1.0f);
  positions.clear();
  input->Scroll({0.0f, 1.0f});
  player.Step();
  EXPECT_NEAR(ContentTop(), 300.0f, 1e-3f);
  EXPECT_TRUE(positions.empty());
}

// A list narrower than its view, centred in it, scrolls up and down only: a vertical
// drag, the wheel and a set position each pulled it to the view's left edge.
TEST_F(ScrollRectTest, AVerticalMoveLeavesANarrowListWhereItStandsAcross) {
  content->Place({0.5f, 1.0f}, {0.0f, 0.0f}, {160.0f, 600.0f});
  const float left = content->GetWorldCorners()[0].x;
  const struct {
    const char* move;
    std::function<void()> apply;
  } rows[] = {
      {"drag", [this] { Drag(150.0f, 200.0f, 10.0f); }},
      {"wheel",
       [this] {
         input->SetMousePosition({200.0f, 200.0f});
         input->Scroll({0.0f, -1.0f});
         player.Step();
       }},
      {"set position", [this] { scroll->set_verticalNormalizedPosition(0.25f); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.move);
    scroll->set_glide(false);
    const float top = ContentTop();
    row.apply();
    EXPECT_NE(ContentTop(), top) << "the list moved up or down";
    EXPECT_FLOAT_EQ(content->GetWorldCorners()[0].x, left);
  }
}

// A value-changed listener that destroys the view at once (a list closed as it moves)
// ends the move: nothing of the freed rect is written after it, whichever way it moved.
TEST_F(ScrollRectTest, AListenerThatDestroysTheViewEndsTheMove) {
  struct Row {
    const char* name;
    std::function<void()> move;
  };
  const std::vector<Row> rows = {
      {"dragged", [this] { Drag(150.0f, 200.0f, 25.0f); }},
      {"gliding", [this] {
         scroll->set_velocity({0.0f, 300.0f});
         player.Step();
       }},
      {"set by position", [this] { scroll->set_normalizedPosition({0.0f, 0.5f}); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Ref<GameObject> view(scroll->gameObject());
    int calls = 0;
    scroll->valueChanged().AddListener([&calls, view](Vector2) {
      ++calls;
      Object::DestroyImmediate(view.get());
    });
    row.move();
    EXPECT_FALSE(view);
    EXPECT_EQ(calls, 1);
    player.Step();
    MakeView();  // for the next row
  }
}

}  // namespace
}  // namespace engine::ui
