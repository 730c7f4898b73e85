/*
 * Follows rations from booking to eating. A slot's toggles book rations of 0.25 against the stock,
 * and when the day ends the supplies consume what was booked, provided the stock still covers it.
 * Only then do a member's counters reset and the run statistics grow; otherwise the counters rise
 * by one. The remaining tests cover the special item, which one character at a time can reserve,
 * and the toggle that acts on all members.
 */
#include "simulation/ration_buttons.h"

#include <gtest/gtest.h>

#include "session_fixture.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace session_test {
namespace {

class RationButtonsTest : public SessionFixture {
 protected:
  void StartDay(int soup, int water) {
    NewRun(FamilyKit(soup, water));
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
  }
  // Searches the existing slots on each call, so tests can use it again after a day change; gives
  // nullptr when no slot has that name.
  RationButtons* SlotOf(std::u16string_view name) {
    for (RationButtons* slot : engine::Object::FindObjectsOfType<RationButtons>()) {
      if (slot->get_BoundName() == name) return slot;
    }
    return nullptr;
  }
};

TEST_F(RationButtonsTest, BookingFollowsTheStockAndTakingBackRestoresIt) {
  StartDay(0, 3);
  SuppliesManager& supplies = session->get_Supplies();
  // Exactly one ration: once Ted books 0.25, a second booking would need 0.5.
  supplies.set_StockA(0.25f);
  RationButtons* ted = SlotOf(u"Ted");
  RationButtons* dolores = SlotOf(u"Dolores");
  ASSERT_NE(ted, nullptr);
  ASSERT_NE(dolores, nullptr);
  EXPECT_TRUE(ted->ToggleRationA());
  EXPECT_FLOAT_EQ(ted->get_RationAOpacity(), 1.0f);
  EXPECT_FALSE(dolores->ToggleRationA());  // the stock covers one ration only
  EXPECT_FLOAT_EQ(dolores->get_RationAOpacity(), 0.6f);
  // The result tells whether the toggle took effect, not whether the ration is now given: taking
  // back returns true as well.
  EXPECT_TRUE(ted->ToggleRationA());  // taken back
  EXPECT_FLOAT_EQ(supplies.get_PlannedA(), 0.0f);
  EXPECT_TRUE(dolores->ToggleRationA());
  // Dolores now has the 0.25 that Ted gave back, so the whole stock is booked and the status shows
  // 0.
  EXPECT_FLOAT_EQ(session->get_Presenter()->get_StatusFirst(), 0.0f);
}

TEST_F(RationButtonsTest, ToggleBothGivesWhatIsMissing) {
  StartDay(5, 5);
  RationButtons* ted = SlotOf(u"Ted");
  ASSERT_TRUE(ted->ToggleRationB());
  // Ted already has B, so this must add A and leave B alone; flipping each ration separately would
  // take B back. Only when both are given does the next call remove both.
  ted->ToggleBoth();
  EXPECT_TRUE(ted->HasRationA());
  EXPECT_TRUE(ted->HasRationB());
  ted->ToggleBoth();
  EXPECT_FALSE(ted->HasRationA());
  EXPECT_FALSE(ted->HasRationB());
}

TEST_F(RationButtonsTest, TheDaysEndTurnsRationsIntoCounters) {
  StartDay(5, 5);
  CharacterStats* ted = Member(u"Ted");
  CharacterStats* dolores = Member(u"Dolores");
  // Starting above zero lets a reset be told from a rise: Ted's 2 falls to 0 for the ration he got
  // and climbs to 3 for the one he missed.
  ted->set_DrainLevel(2);
  ted->set_CriticalCount(2);
  dolores->set_DrainLevel(1);
  dolores->set_CriticalCount(1);
  ASSERT_TRUE(SlotOf(u"Ted")->ToggleRationA());
  ReadToFinalPage();
  EndDay();
  ASSERT_TRUE(RunToDayReady());
  EXPECT_EQ(ted->get_DrainLevel(), 0);     // fed ration A
  EXPECT_EQ(ted->get_CriticalCount(), 3);  // no ration B
  EXPECT_EQ(dolores->get_DrainLevel(), 2);
  EXPECT_EQ(dolores->get_CriticalCount(), 2);
  // One ration was eaten in the whole shelter, and the statistics must record the same amount.
  EXPECT_FLOAT_EQ(session->get_Supplies().get_ConsumedA(), 0.25f);
  EXPECT_FLOAT_EQ(profile->get_RunStatistics().get_SupplyARationed(), 0.25f);
  EXPECT_FALSE(SlotOf(u"Ted")->HasRationA());  // a new day starts with nothing given
}

TEST_F(RationButtonsTest, RationsAStockNoLongerCoversAreNotEaten) {
  StartDay(1, 1);
  CharacterStats* ted = Member(u"Ted");
  ted->set_DrainLevel(1);
  ted->set_CriticalCount(1);
  ASSERT_TRUE(SlotOf(u"Ted")->ToggleRationA());
  ASSERT_TRUE(SlotOf(u"Ted")->ToggleRationB());
  ReadToFinalPage();
  // Something took the soup after the rations were booked.
  session->get_Supplies().set_StockA(0.0f);
  EndDay();
  ASSERT_TRUE(RunToDayReady());
  // Soup and water were both booked but only the soup is gone. Consumption is all or nothing, so
  // both counters go from 1 to 2.
  EXPECT_EQ(ted->get_DrainLevel(), 2);
  EXPECT_EQ(ted->get_CriticalCount(), 2);  // the whole consumption was refused
  EXPECT_FLOAT_EQ(session->get_Supplies().get_ConsumedA(), 0.0f);
  EXPECT_FLOAT_EQ(session->get_Supplies().get_ConsumedB(), 0.0f);
  EXPECT_FLOAT_EQ(profile->get_RunStatistics().get_SupplyBRationed(), 0.0f);
  // The kit's one water stays whole; had Ted drunk his ration, 0.75 would be left.
  EXPECT_FLOAT_EQ(session->get_Supplies().get_StockB(), 1.0f);
}

// Whether a ration was eaten is known only when the supplies consume: a stock can change
// at the day's end after the slots have counted what was given.
TEST_F(RationButtonsTest, FedCountersFollowWhatTheNightReallyConsumed) {
  // A stock of 1 covers Ted's ration and 0 does not. The last value set before the supplies
  // consume decides: in the fourth row the stock is 0 when the slots count and 1 afterwards, so
  // the ration is eaten.
  struct Row {
    const char* name;
    float stockAtFinalPage;  // stock A once the rations are booked
    float stockAfterSlots;   // stock A set by a later listener of the day's end (<0: unchanged)
    bool eaten;
  } rows[] = {
      {"covered throughout", 1.0f, -1.0f, true},
      {"lowered before the day's end", 0.0f, -1.0f, false},
      {"lowered after the slots counted", 1.0f, 0.0f, false},
      {"restored after the slots counted", 0.0f, 1.0f, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartDay(1, 1);
    CharacterStats* ted = Member(u"Ted");
    ted->set_DrainLevel(1);
    ted->set_CriticalCount(1);
    ASSERT_TRUE(SlotOf(u"Ted")->ToggleRationA());
    ASSERT_TRUE(SlotOf(u"Ted")->ToggleRationB());
    ReadToFinalPage();
    SuppliesManager& supplies = session->get_Supplies();
    supplies.set_StockA(row.stockAtFinalPage);
    // Added after the slots subscribed, so it runs after they counted.
    session->get_DayEnding().AddListener([&supplies, &row] {
      // A negative value leaves the stock as it was at the final page.
      if (row.stockAfterSlots >= 0.0f) supplies.set_StockA(row.stockAfterSlots);
    });
    // The run statistics outlive a row's game.
    const float rationedBefore = profile->get_RunStatistics().get_SupplyARationed();
    EndDay();
    ASSERT_TRUE(RunToDayReady());
    // Both counters start at 1, so eating brings them to 0 and going without to 2.
    EXPECT_EQ(ted->get_DrainLevel(), row.eaten ? 0 : 2);
    EXPECT_EQ(ted->get_CriticalCount(), row.eaten ? 0 : 2);
    EXPECT_FLOAT_EQ(supplies.get_ConsumedA(), row.eaten ? 0.25f : 0.0f);
    EXPECT_FLOAT_EQ(supplies.get_ConsumedB(), row.eaten ? 0.25f : 0.0f);
    EXPECT_FLOAT_EQ(profile->get_RunStatistics().get_SupplyARationed() - rationedBefore, row.eaten ? 0.25f : 0.0f);
    // Ends this row's game, so the next row starts a new one with its own stock and listeners.
    DropShelter();
  }
}

TEST_F(RationButtonsTest, SpecialItemMovesBetweenCharactersAndClears) {
  std::vector<std::u16string> kit = FamilyKit(2, 2);
  // Without the item in the kit, the clicks below would reserve nothing.
  kit.emplace_back(sim_names::kReservedItemName);
  NewRun(kit);
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  SuppliesManager& supplies = session->get_Supplies();
  SlotOf(u"Ted")->OnClickSpecialItem();
  EXPECT_EQ(supplies.get_PendingCharacter(), Member(u"Ted"));
  // There is a single pending character, so Dolores's click replaces Ted without him giving the
  // item up first. A second click by the character who has it clears the reservation.
  SlotOf(u"Dolores")->OnClickSpecialItem();
  EXPECT_EQ(supplies.get_PendingCharacter(), Member(u"Dolores"));
  SlotOf(u"Dolores")->OnClickSpecialItem();
  EXPECT_EQ(supplies.get_PendingCharacter(), nullptr);
}

TEST_F(RationButtonsTest, SpecialItemIsRefusedWhileNotFreeToReserve) {
  // Each value stands for one reason to refuse, and each row sets up just that one.
  enum class Block { NotHeld, Offered, Claimed };
  struct Row {
    const char* name;
    Block block;
  } rows[] = {
      {"not held", Block::NotHeld},
      {"offered to the day's event", Block::Offered},
      {"claimed by an offer", Block::Claimed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::u16string> kit = FamilyKit(2, 2);
    // The other two rows hold the item, so their refusal can't come from its absence.
    if (row.block != Block::NotHeld) kit.emplace_back(sim_names::kReservedItemName);
    NewRun(kit);
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    SuppliesManager& supplies = session->get_Supplies();
    if (row.block == Block::Offered) {
      const ItemData* item = session->get_ObjectRegistry()->FindByName(sim_names::kReservedItemName);
      ASSERT_NE(item, nullptr);
      session->get_Events().set_OfferedItem(item);
    }
    // The same flag that an item slot raises while the special supply item is packed.
    if (row.block == Block::Claimed) supplies.set_SpecialItemClaimed(true);
    SlotOf(u"Ted")->OnClickSpecialItem();
    EXPECT_EQ(supplies.get_PendingCharacter(), nullptr);
    DropShelter();
  }
}

TEST_F(RationButtonsTest, RationForAllGivesOrTakesBackForEveryone) {
  StartDay(5, 5);
  // Starts from a mixed state: flipping each slot separately would take Ted's ration away while
  // the others got theirs.
  ASSERT_TRUE(SlotOf(u"Ted")->ToggleRationA());
  session->ToggleRationAForAll();  // someone in play still lacks it: everyone gets it
  for (std::u16string_view name : {u"Ted", u"Dolores", u"Mary Jane"}) EXPECT_TRUE(SlotOf(name)->HasRationA());
  session->ToggleRationAForAll();  // everyone has it: all give it back
  for (std::u16string_view name : {u"Ted", u"Dolores", u"Mary Jane"}) EXPECT_FALSE(SlotOf(name)->HasRationA());
}

}  // namespace
}  // namespace session_test
