/*
 * Checks how a notification feed lays out, fills and removes its rows. The fixture wires a row
 * prefab to an icon atlas, hands it to the feed and keeps a pool of items that tests add and
 * remove by pointer. Unanimated calls are checked at once, while glides and outros need player
 * steps before their end state can be read. A second fixture swaps in a prefab with an intro and
 * an outro tween, to test when a row is destroyed and that the prefab itself is left alone.
 */
#include "screens/level/notification_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "screens/level/collection_hud.h"
#include "ui/tweens/df_value_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Vector2;

// Half of this is added to each expected x below, because the anchored position is half a row to
// the right of the slot's left edge.
constexpr float kRowWidth = 30.0f;

class NotificationFeedTest : public engine::ui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Icons go by the item's icon name; a sprite named by the bare id is not its icon.
    atlas.Add("item_radio", nullptr, engine::Rect(0.0f, 0.0f, 8.0f, 8.0f));
    atlas.Add("itemb", nullptr, engine::Rect(0.0f, 0.0f, 8.0f, 8.0f));
    engine::GameObject* strip = Element("Feed", {600.0f, 40.0f}, {600.0f, 60.0f});
    feed = strip->AddComponent<NotificationFeed>();
    engine::GameObject* prefab = Element("RowPrefab", {0.0f, 0.0f}, {kRowWidth, kRowWidth});
    auto* row = prefab->AddComponent<NotificationRow>();
    row->set_Rect(engine::ui::RectOf(prefab));
    row->set_Icon(prefab->AddComponent<engine::ui::Image>());
    row->set_IconAtlas(&atlas);
    feed->set_RowPrefab(row);
    // Ids repeat near the end: items 27 to 29 have the same ids as items 1 to 3, but they are
    // separate objects. The 30-row case therefore needs rows to be told apart by item pointer, not
    // by id.
    for (int i = 0; i < 30; ++i) {
      items.push_back(std::make_unique<ItemData>(i == 0 ? u"radio" : u"item" + std::u16string(1, u'a' + i % 26),
                                                 u"Name"));
    }
  }
  float XOf(std::size_t row) const { return feed->rows()[row]->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x; }

  // The prefab is given this object's address, so the atlas has to live as long as rows that look
  // up icons in it.
  engine::ui::SpriteAtlas atlas{"icons"};
  std::vector<std::unique_ptr<ItemData>> items;
  NotificationFeed* feed = nullptr;
};

TEST_F(NotificationFeedTest, SlotsAreCentredAndSqueezedPastFifteenRows) {
  // A full slot is 90 wide and the strip is centred on zero, so n rows start at -45 * n. Past 15
  // rows the slots shrink by 15 / n: for 30 rows the step is 90 * 0.5 = 45, the first edge is -30
  // * 22.5 = -675 and the last is -675 + 29 * 45 = 630.
  const struct {
    int rows;
    std::vector<std::pair<std::size_t, float>> expected;  // (row, x)
  } table[] = {
      {1, {{0, -45.0f + kRowWidth / 2.0f}}},
      {2, {{0, -90.0f + kRowWidth / 2.0f}, {1, kRowWidth / 2.0f}}},
      // Scale 0.5: 45 apart, spanning the width of 15 full rows.
      {30, {{0, -675.0f + kRowWidth / 2.0f}, {1, -630.0f + kRowWidth / 2.0f}, {29, 630.0f + kRowWidth / 2.0f}}},
  };
  // The cases share one feed, so each one first empties it without outros.
  for (const auto& row : table) {
    SCOPED_TRACE(row.rows);
    while (!feed->rows().empty()) feed->Remove(feed->rows().front()->get_Item(), false, false);
    for (int i = 0; i < row.rows; ++i) feed->Add(items[static_cast<std::size_t>(i)].get(), false, false);
    // The rows were added without layout. This single unanimated pass puts them straight into
    // their slots, so no frame has to run before reading x.
    feed->Relayout(false);
    for (const auto& [index, x] : row.expected) EXPECT_FLOAT_EQ(XOf(index), x);
  }
}

TEST_F(NotificationFeedTest, ARowShowsItsItemUnderTheStrip) {
  feed->Add(items[0].get(), false, false);
  feed->Add(items[1].get(), false, false);
  const NotificationRow* shown = feed->rows()[0].get();
  EXPECT_EQ(shown->name(), "radio");
  EXPECT_EQ(shown->transform()->parent(), feed->transform());
  // Guards the next check, which would also pass if both sprites were null.
  ASSERT_NE(atlas.GetSprite("item_radio"), nullptr);
  EXPECT_EQ(shown->GetComponent<engine::ui::Image>()->sprite(), atlas.GetSprite("item_radio"));
  // No icon of the second item's icon name ("itemb" is its id): no sprite.
  EXPECT_EQ(feed->rows()[1]->name(), "itemb");
  EXPECT_EQ(feed->rows()[1]->GetComponent<engine::ui::Image>()->sprite(), nullptr);
}

TEST_F(NotificationFeedTest, RemovingLeavesTheListAtOnceAndClosesTheGap) {
  for (int i = 0; i < 3; ++i) feed->Add(items[static_cast<std::size_t>(i)].get(), false, false);
  // A Ref turns false once its object is destroyed, so it can be tested safely after the remove,
  // unlike a raw pointer.
  const engine::Ref<NotificationRow> first = feed->rows()[0];
  const engine::Ref<NotificationRow> middle = feed->rows()[1];
  feed->Remove(items[1].get(), false, false);
  EXPECT_FALSE(middle);
  // An animated remove leaves the row to its outro, out of the layout.
  feed->Remove(items[0].get(), true, false);
  EXPECT_TRUE(first);
  ASSERT_EQ(feed->rows().size(), 1u);
  // An item without a row only lays out.
  feed->Remove(items[5].get(), false, true);
  ASSERT_EQ(feed->rows().size(), 1u);
  // Enough frames for the glide to settle. The one row left belongs in the single-row slot at -45
  // + 15 = -30.
  for (int i = 0; i < 200; ++i) player.Step();
  EXPECT_NEAR(XOf(0), -45.0f + kRowWidth / 2.0f, 0.1f);
}

TEST_F(NotificationFeedTest, GlideEasesToItsSlotAndASecondLayoutRestartsIt) {
  feed->Add(items[0].get(), false, true);
  const float target = -45.0f + kRowWidth / 2.0f;
  const float start = XOf(0);
  player.Step();
  player.Step();
  // Damped: part of the way after two frames, not there yet.
  EXPECT_LT(std::abs(XOf(0) - target), std::abs(start - target));
  EXPECT_GT(std::abs(XOf(0) - target), 0.1f);
  // A second row moves the first one's slot from -30 to -75 while it is still gliding. The running
  // glide has to head for the new slot.
  feed->Add(items[1].get(), false, true);
  for (int i = 0; i < 200; ++i) player.Step();
  EXPECT_NEAR(XOf(0), -90.0f + kRowWidth / 2.0f, 0.1f);
  EXPECT_NEAR(XOf(1), kRowWidth / 2.0f, 0.1f);
}

}  // namespace

namespace {

// A row whose intro and outro scale it: the intro's end keeps the row, the outro's end
// takes it away, on the copy the feed made (not on the prefab).
class NotificationRowTweensTest : public NotificationFeedTest {
 protected:
  // The base fixture has already set a plain prefab; this one replaces it before a row is added.
  void SetUp() override {
    NotificationFeedTest::SetUp();
    engine::GameObject* object = Element("TweenedRow", {0.0f, 0.0f}, {kRowWidth, kRowWidth});
    auto* prefab = object->AddComponent<NotificationRow>();
    prefab->set_Rect(engine::ui::RectOf(object));
    prefab->set_Icon(object->AddComponent<engine::ui::Image>());
    prefab->set_IconAtlas(&atlas);
    // The tweens act on this component. It sits on the same object as the row, so a copy of the
    // row has its own look to scale.
    auto* look = object->AddComponent<HudElementLook>();
    prefab->set_IntroTween(Scale(look, 0.0f, 1.0f));
    prefab->set_OutroTween(Scale(look, 1.0f, 0.0f));
    feed->set_RowPrefab(prefab);
    prefabRow = prefab;
  }
  static dfPlayableBase* Scale(HudElementLook* look, float from, float to) {
    return dfTweenFloat::Create<dfTweenFloat>(look, u"Scale", from, to, 0.2f);
  }

  // A Ref, so the test can tell whether an outro destroyed the prefab.
  engine::Ref<NotificationRow> prefabRow;
};

TEST_F(NotificationRowTweensTest, TheIntroKeepsTheRowAndTheOutrosEndRemovesIt) {
  feed->Add(items[0].get(), true, true);
  const engine::Ref<NotificationRow> row = feed->rows()[0];
  for (int i = 0; i < 30; ++i) player.Step();
  ASSERT_TRUE(row) << "the intro's end leaves the row";
  EXPECT_FLOAT_EQ(row->transform()->localScale().x, 1.0f);
  feed->Remove(items[0].get(), true, true);
  EXPECT_TRUE(row) << "the outro plays first";
  for (int i = 0; i < 30; ++i) player.Step();
  EXPECT_FALSE(row) << "the outro's end destroys the row";
  ASSERT_TRUE(prefabRow) << "the prefab stays";
  // Had the outro run on the prefab's look, its scale would now be 0.
  EXPECT_FLOAT_EQ(prefabRow->transform()->localScale().x, 1.0f) << "the copy's tweens move the copy";
}

}  // namespace
