// The event asset's authoring operations, as the asset editor uses them: lists grow by a
// default entry and shrink from the end, an action is removed by identity, and removing
// from an empty list does nothing.
#include "simulation/event_asset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EventAssetAuthoring, ListsGrowByADefaultEntryAndShrinkFromTheEnd) {
  EventAsset asset;
  std::vector<std::u16string>& intro = asset.IntroTexts();
  intro = {u"first"};
  EventAsset::AddText(intro);
  EXPECT_EQ(intro, (std::vector<std::u16string>{u"first", u""}));
  EventAsset::RemoveLastText(intro);
  EventAsset::RemoveLastText(intro);
  EventAsset::RemoveLastText(intro);  // empty: nothing happens
  EXPECT_TRUE(intro.empty());

  asset.AddCondition();
  asset.AddCondition();
  asset.RemoveLastCondition();
  EXPECT_EQ(asset.get_Conditions().size(), 1u);
  asset.RemoveLastCondition();
  asset.RemoveLastCondition();
  EXPECT_TRUE(asset.get_Conditions().empty());

  asset.AddCommand();
  asset.RemoveLastCommand();
  asset.RemoveLastCommand();
  EXPECT_TRUE(asset.Commands().empty());
}

TEST(EventAssetAuthoring, AnActionIsRemovedByIdentityNotByValue) {
  EventAsset asset;
  std::vector<EventAction>& list = asset.PositiveActions();
  asset.AddAction(list);
  asset.AddAction(list);
  asset.AddAction(list);
  list[0].set_Text(u"a");
  list[1].set_Text(u"b");
  list[2].set_Text(u"a");  // equal in value to the first
  EventAsset::RemoveAction(list, &list[2]);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].get_Text(), u"a");
  EXPECT_EQ(list[1].get_Text(), u"b");
  const EventAction stranger;
  EventAsset::RemoveAction(list, &stranger);  // not in the list
  EventAsset::RemoveAction(list, nullptr);
  EXPECT_EQ(list.size(), 2u);
  EventAsset::RemoveLastAction(list);
  EventAsset::RemoveLastAction(list);
  EventAsset::RemoveLastAction(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
