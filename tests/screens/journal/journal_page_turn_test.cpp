// The leaf turning over the book's spine: which leaf lifts, which edge stays on the
// spine, how it narrows and widens, and that it ends at rest and hidden.
#include "screens/journal/journal_page_turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/game_object.h"
#include "engine/time.h"
#include "ui/controls/df_sprite.h"
#include "ui/support/ui_test_scene.h"

namespace {

// Two page-sized leaves on either side of a spine at x 200 of the test screen.
class JournalPageTurnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    right = Leaf("right", kRightX);
    left = Leaf("left", kLeftX);
  }
  void TearDown() override { engine::Time::set_timeScale(1.0f); }
  dfSprite* Leaf(const char* name, float x) {
    auto* leaf = scene.Add<dfSprite>(x, 20.0f, kWidth, 200.0f, nullptr, name);
    leaf->Hide();
    return leaf;
  }
  static float LeftEdge(dfSprite* leaf) { return leaf->get_RelativePosition().x; }
  static float RightEdge(dfSprite* leaf) { return leaf->get_RelativePosition().x + leaf->get_Width(); }

  static constexpr float kWidth = 180.0f;
  static constexpr float kLeftX = 16.0f;
  static constexpr float kRightX = 204.0f;
  uitest::UiScene scene;
  dfSprite* right = nullptr;
  dfSprite* left = nullptr;
};

TEST_F(JournalPageTurnTest, OneLeafNarrowsOntoTheSpineThenTheOtherWidensOverThePage) {
  const struct {
    const char* name;
    bool forward;
  } rows[] = {{"forward", true}, {"back", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto* turn = engine::GameObject::Create("turn")->AddComponent<JournalPageTurn>();
    turn->Configure(right, left, row.forward, 0.5f);
    dfSprite* lifted = row.forward ? right : left;
    dfSprite* laid = row.forward ? left : right;
    // The edge at the spine: the right leaf's left edge, the left leaf's right edge.
    auto spineEdge = [&](dfSprite* leaf) { return leaf == right ? LeftEdge(leaf) : RightEdge(leaf); };
    const float liftedSpine = spineEdge(lifted);
    const float laidSpine = spineEdge(laid);

    turn->Play();
    EXPECT_TRUE(turn->get_IsPlaying());
    EXPECT_TRUE(lifted->get_IsVisible());
    EXPECT_NEAR(lifted->get_Width(), kWidth, 0.5f);
    // Frame by frame: the lifted leaf narrows onto the spine, then the laid one widens.
    std::vector<float> liftedWidths, laidWidths;
    for (int frame = 0; frame < 40 && turn->get_IsPlaying(); ++frame) {
      scene.Frame();
      if (!turn->get_IsPlaying()) break;
      // Exactly one leaf shows at any moment of the turn.
      ASSERT_NE(lifted->get_IsVisible(), laid->get_IsVisible());
      dfSprite* shown = lifted->get_IsVisible() ? lifted : laid;
      if (shown == lifted) {
        ASSERT_TRUE(laidWidths.empty()) << "the lifted leaf came back";
        liftedWidths.push_back(lifted->get_Width());
      } else {
        laidWidths.push_back(laid->get_Width());
      }
      EXPECT_NEAR(spineEdge(shown), shown == lifted ? liftedSpine : laidSpine, 0.5f);
    }
    ASSERT_FALSE(liftedWidths.empty());
    ASSERT_FALSE(laidWidths.empty());
    EXPECT_TRUE(std::is_sorted(liftedWidths.rbegin(), liftedWidths.rend()));
    EXPECT_TRUE(std::is_sorted(laidWidths.begin(), laidWidths.end()));
    EXPECT_LT(liftedWidths.back(), kWidth / 2.0f);
    EXPECT_GT(laidWidths.back(), kWidth / 2.0f);
    EXPECT_FALSE(turn->get_IsPlaying());
    for (dfSprite* leaf : {right, left}) {
      EXPECT_FALSE(leaf->get_IsVisible());
      EXPECT_NEAR(leaf->get_Width(), kWidth, 0.5f);
    }
    EXPECT_NEAR(LeftEdge(right), kRightX, 0.5f);
    EXPECT_NEAR(LeftEdge(left), kLeftX, 0.5f);
  }
}

TEST_F(JournalPageTurnTest, RunsOnRealTimeAndStopsAtRest) {
  auto* turn = engine::GameObject::Create("turn")->AddComponent<JournalPageTurn>();
  turn->Configure(right, left, true, 0.5f);
  engine::Time::set_timeScale(0.0f);  // the game is paused
  turn->Play();
  for (int frame = 0; frame < 10; ++frame) scene.Frame();
  EXPECT_LT(right->get_Width(), kWidth);
  turn->Stop();
  EXPECT_FALSE(turn->get_IsPlaying());
  EXPECT_FALSE(right->get_IsVisible());
  EXPECT_FALSE(left->get_IsVisible());
  EXPECT_NEAR(right->get_Width(), kWidth, 0.5f);
  // Played again, it starts from the beginning.
  turn->Play();
  EXPECT_NEAR(right->get_Width(), kWidth, 0.5f);
  EXPECT_TRUE(right->get_IsVisible());
}

}  // namespace
