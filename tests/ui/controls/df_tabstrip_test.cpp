/*
 * Tests a tab strip: stepping through tabs by keyboard and mouse, naming and placing them, and
 * driving a linked page container. Each test starts with three tabs added without text, and the
 * listener joins after them, so changes holds only later selections. Keys and clicks are passed
 * straight to the strip's handlers as event arguments, which also report back whether a key was
 * used.
 */
#include "ui/controls/df_tabstrip.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/key_code.h"
#include "engine/render/rect_offset.h"
#include "ui/controls/controls/df_button.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/controls/df_tab_container.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector3;

class dfTabstripTest : public testing::Test {
 protected:
  void SetUp() override {
    strip = scene.Add<dfTabstrip>(0, 0, 300, 30);
    for (int i = 0; i < 3; ++i) tabs.push_back(strip->AddTab(u""));
    strip->SelectedIndexChanged.AddListener([this](dfControl*, int index) { changes.push_back(index); });
  }
  // The strip itself is the source of the event. Shift is the one modifier the tests vary; the
  // flags on either side of it stay false.
  dfKeyEventArgs Key(engine::KeyCode key, bool shift = false) {
    return dfKeyEventArgs(strip, static_cast<int>(key), false, shift, false);
  }

  uitest::UiScene scene;
  dfTabstrip* strip = nullptr;
  std::vector<dfButton*> tabs;
  std::vector<int> changes;
};

TEST_F(dfTabstripTest, KeysStepThroughTheTabsAndStopAtTheEnds) {
  // Starts in the middle, so that there is a tab to step to on both sides.
  strip->SelectTab(1);
  changes.clear();
  // Each row continues from the tab the row before it left: 1 to 0, stuck at 0, then 1, 2, stuck
  // at 2, and back to 1. Shift turns Tab into a step to the left.
  const struct {
    engine::KeyCode key;
    bool shift;
    int selected;
    bool raised;
  } rows[] = {
      {engine::KeyCode::Tab, true, 0, true},        {engine::KeyCode::Tab, true, 0, false},
      {engine::KeyCode::RightArrow, false, 1, true}, {engine::KeyCode::Tab, false, 2, true},
      {engine::KeyCode::RightArrow, false, 2, false}, {engine::KeyCode::LeftArrow, false, 1, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(row.key) << (row.shift ? " shift" : ""));
    changes.clear();
    // Needs a named variable, because the handler writes Used into it and the check below reads
    // it.
    dfKeyEventArgs key = Key(row.key, row.shift);
    strip->OnKeyDown(&key);
    // The key counts as used even at the ends, where the selection stays put and no event is
    // raised.
    EXPECT_TRUE(key.Used);
    EXPECT_EQ(strip->get_SelectedIndex(), row.selected);
    EXPECT_EQ(changes.size(), row.raised ? 1u : 0u);
  }
  // The button states follow the selection: the tab the loop ended on has the focus look, and the
  // one selected before it is back to default.
  EXPECT_EQ(tabs[1]->get_State(), dfButton::ButtonState::Focus);
  EXPECT_EQ(tabs[2]->get_State(), dfButton::ButtonState::Default);
  // Without keyboard navigation the key passes on unused.
  strip->set_KeyboardNavigation(false);
  dfKeyEventArgs off = Key(engine::KeyCode::RightArrow);
  strip->OnKeyDown(&off);
  EXPECT_FALSE(off.Used);
  EXPECT_EQ(strip->get_SelectedIndex(), 1);
}

TEST_F(dfTabstripTest, NewTabsAreNamedByTheirPlace) {
  EXPECT_EQ(tabs[2]->gameObject()->name(), "Tab 3");
  // An empty text is replaced by the numbered name, while a given text such as Options is kept and
  // only the object's name is numbered.
  EXPECT_EQ(tabs[2]->get_Text(), u"Tab 3");
  dfButton* named = strip->AddTab(u"Options");
  EXPECT_EQ(named->gameObject()->name(), "Tab 4");
  EXPECT_EQ(named->get_Text(), u"Options");
  EXPECT_EQ(named->get_ButtonGroup(), strip);
}

TEST_F(dfTabstripTest, TabsSitInARowInsideThePadding) {
  tabs[0]->set_Size(engine::Vector2(50.0f, 20.0f));
  tabs[1]->set_Size(engine::Vector2(60.0f, 20.0f));
  tabs[2]->Hide();  // a hidden tab leaves no gap
  strip->set_TabPadding(engine::RectOffset(2, 3, 1, 0));
  EXPECT_EQ(tabs[0]->get_RelativePosition(), Vector3(2.0f, 1.0f, 0.0f));
  // Each tab keeps the left padding before it and the right padding after it: 2 + 50 + 3 for the
  // first, then 2 more before the second, which gives 57.
  EXPECT_EQ(tabs[1]->get_RelativePosition(), Vector3(57.0f, 1.0f, 0.0f));
}

TEST_F(dfTabstripTest, ALinkedContainerGetsAPagePerTabAndFollowsTheSelection) {
  dfTabContainer* container = scene.Add<dfTabContainer>(0, 40, 300, 200);
  // The container already has one page, so linking adds only the two that are missing for three
  // tabs.
  container->AddPage();
  // Selected before the link exists, so the container has to take over index 2 when it is linked,
  // not at the next change.
  strip->SelectTab(2);
  strip->set_PageContainer(container);
  EXPECT_EQ(container->get_Controls().Count(), 3);
  EXPECT_EQ(container->get_SelectedIndex(), 2);
  strip->SelectTab(0);
  EXPECT_EQ(container->get_SelectedIndex(), 0);
  strip->AddTab(u"");
  EXPECT_EQ(container->get_Controls().Count(), 4);
  // A click on the selected tab selects nothing new.
  changes.clear();
  // The source of the mouse event tells the strip which tab was clicked. Tab 0 has been selected
  // since the SelectTab call above.
  dfMouseEventArgs click(tabs[0]);
  strip->OnClick(&click);
  EXPECT_TRUE(changes.empty());
  dfMouseEventArgs other(tabs[1]);
  strip->OnClick(&other);
  EXPECT_EQ(strip->get_SelectedIndex(), 1);
}

TEST_F(dfTabstripTest, NegativePaddingSidesBecomeZero) {
  strip->set_TabPadding(engine::RectOffset(-2, 3, -5, 1));
  EXPECT_EQ(strip->get_TabPadding(), engine::RectOffset(0, 3, 0, 1));
  EXPECT_EQ(tabs[0]->get_RelativePosition(), Vector3(0.0f, 0.0f, 0.0f));
  // With the left side at 0, only the first tab's width and the right padding of 3 stand before
  // the second tab.
  EXPECT_EQ(tabs[1]->get_RelativePosition(), Vector3(tabs[0]->get_Width() + 3.0f, 0.0f, 0.0f));
}

}  // namespace
