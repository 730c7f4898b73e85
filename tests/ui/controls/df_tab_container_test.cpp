/*
 * Tests a tab container against a scene: which page it shows for an asked index, how pages fill
 * the space inside its padding, what a new page is called and looks like, and what happens when it
 * is destroyed in the middle of a selection. Every test starts from a 200 x 100 container with
 * three pages. The fixture hooks up its listener after those pages exist, so changes records, in
 * order, only the selections a test itself causes.
 */
#include "ui/controls/df_tab_container.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class dfTabContainerTest : public testing::Test {
 protected:
  void SetUp() override {
    container = scene.Add<dfTabContainer>(0, 0, 200, 100);
    for (int i = 0; i < 3; ++i) pages.push_back(container->AddPage());
    container->SelectedIndexChanged.AddListener([this](dfControl*, int index) { changes.push_back(index); });
  }
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (dfPanel* page : pages) shown.push_back(page->get_IsVisibleSelf());
    return shown;
  }

  uitest::UiScene scene;
  dfTabContainer* container = nullptr;
  std::vector<dfPanel*> pages;
  std::vector<int> changes;
};

TEST_F(dfTabContainerTest, SelectionClampsAndShowsOnePage) {
  // The rows run in order on one container, and each must differ from the index before it, or no
  // event would follow: 0 at the start, then 2, 1 and -1. 7 lies past the last page and clamps to
  // 2; -5 clamps to -1, which selects nothing and hides every page.
  const struct {
    int asked, selected;
    std::vector<bool> shown;
  } rows[] = {{7, 2, {false, false, true}}, {1, 1, {false, true, false}}, {-5, -1, {false, false, false}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.asked);
    changes.clear();
    container->SelectPage(row.asked);
    EXPECT_EQ(container->get_SelectedIndex(), row.selected);
    EXPECT_EQ(Shown(), row.shown);
    // Exactly one event per call, and it carries the clamped index, not the asked one.
    EXPECT_EQ(changes, std::vector<int>{row.selected});
  }
  // The index already held raises nothing.
  changes.clear();
  container->SelectPage(-1);
  EXPECT_TRUE(changes.empty());
}

TEST_F(dfTabContainerTest, PagesFillTheContainerInsideThePadding) {
  // The sides are given as left, right, top, bottom. Pages get 200 - 4 - 4 = 192 by 100 - 8 - 8 =
  // 84 and start at the left and top padding.
  container->set_PagePadding(engine::RectOffset(4, 4, 8, 8));
  for (dfPanel* page : pages) {
    EXPECT_EQ(page->get_Size(), Vector2(192.0f, 84.0f));
    EXPECT_EQ(page->get_RelativePosition(), Vector3(4.0f, 8.0f, 0.0f));
  }
  // A child that is no panel is neither moved nor resized.
  uitest::QuadControl* other = scene.Add(50, 60, 10, 10, container->transform(), "other");
  container->set_PagePadding(engine::RectOffset(1, 1, 1, 1));
  EXPECT_EQ(other->get_Size(), Vector2(10.0f, 10.0f));
  EXPECT_EQ(other->get_RelativePosition(), Vector3(50.0f, 60.0f, 0.0f));
}

TEST_F(dfTabContainerTest, NewPagesAreNamedByTheirPlaceAndCopyTheFirstPagesLook) {
  pages[0]->set_BackgroundSprite("frame");
  dfPanel* added = container->AddPage();
  EXPECT_EQ(added->gameObject()->name(), "Tab Page 4");
  EXPECT_EQ(pages[2]->gameObject()->name(), "Tab Page 3");
  EXPECT_EQ(added->get_BackgroundSprite(), "frame");
  EXPECT_TRUE(added->get_ClipChildren());
  // Adding a page leaves the selection where it was.
  EXPECT_EQ(container->get_SelectedIndex(), 0);
}

TEST_F(dfTabContainerTest, NegativePaddingSidesBecomeZero) {
  // Only the negative sides, left and top, change. The pages then measure 200 - 0 - 2 = 198 by 100
  // - 0 - 4 = 96.
  container->set_PagePadding(engine::RectOffset(-3, 2, -1, 4));
  EXPECT_EQ(container->get_PagePadding(), engine::RectOffset(0, 2, 0, 4));
  for (dfPanel* page : pages) {
    EXPECT_EQ(page->get_Size(), Vector2(198.0f, 96.0f));
    EXPECT_EQ(page->get_RelativePosition(), Vector3(0.0f, 0.0f, 0.0f));
  }
}

// A page whose hiding destroys the container ends the selection there: no later page is
// touched, no layout and no event, and nothing of the container is read afterwards.
TEST_F(dfTabContainerTest, AContainerDestroyedByAPageStopsTheSelection) {
  // Page 0 is the one shown at the start, so selecting page 2 hides it and raises this event while
  // SelectPage is still running.
  pages[0]->IsVisibleChanged.AddListener([this](dfControl*, bool) {
    engine::Object::DestroyImmediate(container->gameObject());
  });
  // The fixture's raw pointer dangles once the container is gone; the Ref turns false instead, so
  // it can be tested after the call.
  engine::Ref<dfTabContainer> alive(container);
  container->SelectPage(2);
  EXPECT_FALSE(alive);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
