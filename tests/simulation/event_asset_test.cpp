// The event asset's authoring operations, as the asset editor uses them: lists grow by a
// default entry and shrink from the end, an action is removed by identity, and removing
// from an empty list does nothing; and how authored numbers are read.
#include "simulation/event_asset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "simulation/event_action.h"
#include "simulation/event_condition.h"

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

namespace {

// An authored whole number beyond an int's range is left out (the field keeps its value),
// where the conversion used to wrap it round: 2^32 + 1 read as 1, and 1 is a kind.
TEST(EventAssetAuthoring, AWholeNumberBeyondAnIntIsLeftOutNotWrapped) {
  const nlohmann::json big = 4294967297ULL;
  const nlohmann::json low = -4294967295LL;
  for (const nlohmann::json& value : {big, low}) {
    SCOPED_TRACE(value.dump());
    EventAction action;
    action.ReadJson({{"kind", value}, {"amount", value}, {"chance", value}});
    EXPECT_EQ(static_cast<int>(action.get_Kind()), 0);
    EXPECT_EQ(action.get_Amount(), 0);
    EXPECT_EQ(action.get_Chance(), 100);
    EventCondition condition;
    condition.ReadJson({{"kind", value}, {"operand", value}, {"chance", value}});
    EXPECT_EQ(static_cast<int>(condition.get_Kind()), 0);
    EXPECT_EQ(condition.get_Operand(), 0);
    EXPECT_EQ(condition.get_Chance(), 100);
  }
  EventCondition condition;
  condition.ReadJson({{"kind", 1}, {"operand", -7}});
  EXPECT_EQ(condition.get_Kind(), EventConditionKind::Always);
  EXPECT_EQ(condition.get_Operand(), -7);
}

}  // namespace
