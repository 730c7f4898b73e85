/*
 * Exercises a scroll panel that shows a long list through a handful of reused tiles. Virtualize
 * takes the items with a tile template or a start index, makes the tiles and keeps them with the
 * list in a state object. Scrolling then gives tiles that left the view new items at the other
 * end. The tests read the state through GetVirtualListState, which has to be asked for the item
 * type the state was created with, and ResetVirtualList drops it.
 */
#include "ui/controls/df_scroll_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/debug.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using uitest::UiScene;

// A tile that remembers the item it shows.
class TextTile : public dfControl, public IScrollPanelTile {
 public:
  int get_ItemIndex() const override { return index; }
  void set_ItemIndex(int value) override { index = value; }
  // The cast throws std::bad_any_cast unless the item holds exactly a std::string, so this tile
  // fits only lists of strings.
  void SetData(const std::any& item) override { text = std::any_cast<std::string>(item); }
  dfControl* GetControl() override { return this; }
  int index = -1;
  std::string text;
};

std::vector<std::string> Items(int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back("item " + std::to_string(i));
  return items;
}

// The view is 300 high and the tiles are 100, so three tiles fill it; the expected indices and
// positions in the tests follow from these numbers.
class dfScrollPanelVirtualList : public testing::Test {
 protected:
  void SetUp() override {
    panel = scene.Add<dfScrollPanel>(0, 0, 200, 300);
    panel->set_FlowDirection(dfScrollPanel::LayoutDirection::Vertical);
    engine::GameObject* recipe = engine::GameObject::Create("tile");
    tileTemplate = recipe->AddComponent<TextTile>();
    tileTemplate->set_Size(Vector2(200.0f, 100.0f));
  }
  // Indices come in the order of the Tiles vector, not from top to bottom: a tile moved to the end
  // keeps its slot. Call it only while a state for strings exists, as the pointer is not checked.
  std::vector<int> Shown() {
    std::vector<int> shown;
    for (IScrollPanelTile* tile : panel->GetVirtualListState<std::string>()->Tiles) shown.push_back(tile->get_ItemIndex());
    return shown;
  }

  UiScene scene;
  dfScrollPanel* panel = nullptr;
  TextTile* tileTemplate = nullptr;
};

TEST_F(dfScrollPanelVirtualList, MakesOnlyAsManyTilesAsTheViewNeeds) {
  struct Row {
    const char* name;
    float view;
    int items;
    std::size_t tiles;
  };
  // The counts are the rounded quotient plus two spare tiles, or plus one when rounding went up:
  // 300 gives 3 + 2, 250 gives 2 + 2 because 2.5 rounds to the even 2, and 260 gives 3 + 1. A
  // shorter list caps the number.
  const Row rows[] = {
      {"300 over 100 gives 5", 300, 20, 5},
      {"250: 2.5 rounds to 2, not below it", 250, 20, 4},
      {"260: 2.6 rounds to 3, below it", 260, 20, 4},
      {"a short list makes one tile per item", 300, 3, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this the tiles of the previous row would be reused, and the count would not follow
    // from the new height alone.
    panel->ResetVirtualList();
    panel->set_Height(row.view);
    panel->Virtualize(Items(row.items), tileTemplate);
    EXPECT_EQ(panel->GetVirtualListState<std::string>()->Tiles.size(), row.tiles);
  }
}

TEST_F(dfScrollPanelVirtualList, AStartNearTheEndShowsTheLastItems) {
  // The call with a start index carries no template, so both the mode and the template must be set
  // on the panel beforehand.
  panel->set_VirtualScrolling(true);
  panel->set_VirtualTileTemplate(tileTemplate);
  panel->Virtualize(Items(10), 8);
  // From item 8 only two items remain, but the view needs five tiles, so the start moves back to
  // 10 - 5 = 5.
  EXPECT_EQ(Shown(), (std::vector<int>{5, 6, 7, 8, 9}));
  auto* first = dynamic_cast<TextTile*>(panel->GetVirtualListState<std::string>()->Tiles.front());
  EXPECT_EQ(first->text, "item 5");
  EXPECT_NEAR(first->get_RelativePosition().y, 0.0f, 1e-3f);
}

TEST_F(dfScrollPanelVirtualList, ScrollingForwardMovesTheTilesThatLeftTheView) {
  panel->Virtualize(Items(20), tileTemplate);
  ASSERT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
  // The invisible first and last tiles make the content as long as the whole list.
  panel->set_ScrollPosition(Vector2(0.0f, 150.0f));
  EXPECT_FLOAT_EQ(panel->get_ScrollPosition().y, 150.0f);
  // Item 0 (now at -150) left the view; it shows item 5 after the last tile.
  EXPECT_EQ(Shown(), (std::vector<int>{5, 1, 2, 3, 4}));
  auto* moved = dynamic_cast<TextTile*>(panel->GetVirtualListState<std::string>()->Tiles.front());
  // Item 5 begins at 5 * 100 = 500 in the list; scrolled by 150 it sits at 350.
  EXPECT_NEAR(moved->get_RelativePosition().y, 350.0f, 1e-3f);
  EXPECT_EQ(moved->text, "item 5");
}

TEST_F(dfScrollPanelVirtualList, ASecondVirtualizeReusesTheTiles) {
  panel->Virtualize(Items(20), tileTemplate);
  // The count covers the visible tiles and the invisible end ones, so either kind being made twice
  // would show.
  const int children = panel->get_Controls().Count();
  panel->Virtualize(Items(20), 0);
  EXPECT_EQ(panel->get_Controls().Count(), children);
  // One scroll moves one tile once: the handler is subscribed once.
  panel->set_ScrollPosition(Vector2(0.0f, 150.0f));
  EXPECT_EQ(Shown(), (std::vector<int>{5, 1, 2, 3, 4}));
}

TEST_F(dfScrollPanelVirtualList, RefusesWithoutVirtualScrollingOrATileComponent) {
  std::vector<std::string> errors;
  engine::Debug::SetEchoToStderr(false);
  // The listener writes to a local vector, so it must be removed before the test returns. The echo
  // is off meanwhile because these errors are expected.
  const auto token = engine::Debug::AddListener([&errors](engine::LogType type, const std::string& text) {
    if (type == engine::LogType::Error) errors.push_back(text);
  });
  panel->Virtualize(Items(5), 0);
  dfControl* plain = scene.Add(0, 0, 10, 10);
  // The second refusal has another cause: a template is given, but it has no tile component.
  panel->Virtualize(Items(5), plain);
  engine::Debug::RemoveListener(token);
  engine::Debug::SetEchoToStderr(true);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find(dfScrollPanel::kVirtualScrollingOffMessage), std::string::npos);
  // A refused call leaves the panel as it was, with virtual scrolling off and no state.
  EXPECT_FALSE(panel->get_VirtualScrolling());
  EXPECT_EQ(panel->GetVirtualListState<std::string>(), nullptr);
}

TEST_F(dfScrollPanelVirtualList, ACreatedStateReplacesTheEarlierOneAndIsReadForItsOwnItemType) {
  panel->Virtualize(Items(20), tileTemplate);
  auto* first = panel->GetVirtualListState<std::string>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TileCapacity, 10);
  EXPECT_GE(first->Tiles.capacity(), 10u) << "room for the tiles of a typical view from the start";

  // The panel holds one state at a time, so first must not be used after this call.
  auto* numbers = panel->CreateVirtualScrollState<int>({7, 8, 9});
  EXPECT_EQ(numbers->BackingList, (std::vector<int>{7, 8, 9}));
  EXPECT_TRUE(numbers->Tiles.empty());
  EXPECT_EQ(numbers->LastScrollPosition, Vector2(0.0f, 0.0f));
  EXPECT_FALSE(numbers->IsInitialized);
  EXPECT_EQ(panel->GetVirtualListState<int>(), numbers);
  // Read for another item type, the state is a caller's error, not a silent none.
  EXPECT_THROW(panel->GetVirtualListState<std::string>(), std::bad_cast);
  // The old list's scroll handler, still subscribed, leaves the new state alone.
  panel->set_ScrollPosition(Vector2(0.0f, 150.0f));
  EXPECT_TRUE(numbers->Tiles.empty());
  EXPECT_EQ(numbers->LastScrollPosition, Vector2(0.0f, 0.0f));
  panel->ResetVirtualList();
  EXPECT_EQ(panel->GetVirtualListState<std::string>(), nullptr);
}

}  // namespace
