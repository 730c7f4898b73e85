/*
 * Checks how a journal slot steps through the held items and what its choice sets off elsewhere.
 * Three slots are bound to the same character, and the item in slots[0], the main one, decides
 * whether the other two are open. A new slot is locked, so the tests unlock the main slot before
 * calling SelectNext(). The packed item also drives a flag in the supplies and leaves the shelter
 * with a departing member.
 */
#include "simulation/item_slot.h"

#include <gtest/gtest.h>

#include "screens/journal/journal_view.h"
#include "session_fixture.h"
#include "simulation/character_stats.h"
#include "simulation/simulation_names.h"
#include "simulation/supplies_manager.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace session_test {
namespace {

// The journal's three slots for Ted, with a shelter holding a few tools.
class ItemSlotTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    std::vector<std::u16string> kit = FamilyKit();
    // Has to be in the kit, because SelectNext() stops only at held items and would not reach it
    // otherwise.
    kit.emplace_back(sim_names::kSlotUnlockItemName);
    kit.emplace_back(u"flashlight");
    kit.emplace_back(u"axe");
    NewRun(std::move(kit));
    // A fatal failure in SetUp keeps the test body from running, so the tests can index slots
    // without checking its size.
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    session->get_Presenter()->characterSlots.clear();  // this test's slots in place of the scene's
    for (int i = 0; i < 3; ++i) {
      auto* slot = engine::GameObject::Create("slot" + std::to_string(i))->AddComponent<ItemSlot>();
      slot->set_BoundName(sim_names::kCharacterName1);
      session->get_Presenter()->characterSlots.emplace_back(slot);
      slots.push_back(slot);
    }
    Step();
  }

  // The held items in catalogue order: the order SelectNext walks.
  std::vector<std::u16string> Held() {
    std::vector<std::u16string> held;
    for (const auto& item : session->get_ObjectRegistry()->get_Items()) {
      if (profile->HasItem(item->get_Id(), false)) held.push_back(item->get_Id());
    }
    return held;
  }

  // Same order as the presenter's characterSlots, with the main slot at index 0.
  std::vector<ItemSlot*> slots;
};

TEST_F(ItemSlotTest, SelectNextCyclesThroughHeldItemsThenEmpty) {
  ItemSlot* main = slots[0];
  EXPECT_FALSE(main->SelectNext());  // a new slot is locked
  EXPECT_TRUE(main->get_ItemName().empty());
  main->set_Locked(false);
  const std::vector<std::u16string> held = Held();
  ASSERT_GE(held.size(), 3u);
  // The slot starts empty, so the first call lands on held[0]. With three held items, calls one to
  // three show them, the fourth shows the empty slot and the fifth starts over at held[0].
  for (const auto& name : held) {
    main->SelectNext();
    EXPECT_EQ(main->get_ItemName(), name);
    ASSERT_NE(main->get_Item(), nullptr);
    EXPECT_EQ(main->get_DisplayText(), main->get_Item()->get_Name());
  }
  main->SelectNext();  // past the last held item: empty
  EXPECT_TRUE(main->get_ItemName().empty());
  EXPECT_EQ(main->get_Item(), nullptr);
  EXPECT_EQ(main->get_DisplayText(), ItemSlot::kEmptyText);
  main->SelectNext();
  EXPECT_EQ(main->get_ItemName(), held.front());
}

TEST_F(ItemSlotTest, SkipsWhatAnotherSlotShows) {
  const std::vector<std::u16string> held = Held();
  ItemSlot* other = slots[2];
  // Set directly, as this slot is still locked. The main slot would otherwise stop at held[0]
  // first, so landing on held[1] shows the skip.
  other->set_ItemName(held[0]);
  ItemSlot* main = slots[0];
  main->set_Locked(false);
  main->SelectNext();
  EXPECT_EQ(main->get_ItemName(), held[1]);
}

TEST_F(ItemSlotTest, OnlyTheUnlockingItemInTheMainSlotOpensTheOthers) {
  ItemSlot* main = slots[0];
  main->set_Locked(false);
  // The guard ends the walk after 30 steps, so an item that is not reached fails the assertion
  // below instead of looping forever.
  for (int guard = 0; guard < 30 && main->get_ItemName() != sim_names::kSlotUnlockItemName; ++guard) main->SelectNext();
  ASSERT_EQ(main->get_ItemName(), sim_names::kSlotUnlockItemName);
  EXPECT_FALSE(slots[1]->get_Locked());
  EXPECT_FALSE(slots[2]->get_Locked());
  slots[1]->SelectNext();
  EXPECT_FALSE(slots[1]->get_ItemName().empty());
  // Any other item in the main slot locks and empties them again.
  main->SelectNext();
  EXPECT_NE(main->get_ItemName(), sim_names::kSlotUnlockItemName);
  EXPECT_TRUE(slots[1]->get_Locked());
  EXPECT_TRUE(slots[1]->get_ItemName().empty());
  EXPECT_EQ(slots[1]->get_Item(), nullptr);
}

TEST_F(ItemSlotTest, TheSpecialSupplyItemRaisesTheSuppliesFlagWhilePacked) {
  profile->AddItem(sim_names::kSpecialSupplyItemName, 1, true);
  ItemSlot* main = slots[0];
  main->set_Locked(false);
  for (int guard = 0; guard < 30 && main->get_ItemName() != sim_names::kSpecialSupplyItemName; ++guard) {
    main->SelectNext();
    // Checked at each stop on the way, so that merely holding the item, without packing it, does
    // not raise the flag.
    if (main->get_ItemName() != sim_names::kSpecialSupplyItemName) {
      EXPECT_FALSE(session->get_Supplies().get_SpecialItemClaimed());
    }
  }
  ASSERT_EQ(main->get_ItemName(), sim_names::kSpecialSupplyItemName);
  EXPECT_TRUE(session->get_Supplies().get_SpecialItemClaimed());
  // Walks on to the empty slot, which must lower the flag again.
  for (int guard = 0; guard < 30 && !main->get_ItemName().empty(); ++guard) main->SelectNext();
  EXPECT_FALSE(session->get_Supplies().get_SpecialItemClaimed());
}

TEST_F(ItemSlotTest, TheDaysEndLocksAndEmptiesTheSlot) {
  ItemSlot* main = slots[0];
  main->set_Locked(false);
  main->SelectNext();
  ASSERT_FALSE(main->get_ItemName().empty());
  // Called directly rather than by playing a day to its end, so only the slot's own reset is
  // tested.
  main->Invalidate();
  EXPECT_TRUE(main->get_Locked());
  EXPECT_TRUE(main->get_ItemName().empty());
  EXPECT_EQ(main->get_Item(), nullptr);
}

TEST_F(ItemSlotTest, ADepartingMemberTakesThePackedItemsAlong) {
  ItemSlot* main = slots[0];
  main->set_Locked(false);
  main->SelectNext();
  // A copy, since the slot's name is empty once Ted has left.
  const std::u16string packed = main->get_ItemName();
  ASSERT_FALSE(packed.empty());
  // Packing alone leaves the item in the shelter's stock; it moves to Ted only when he is sent
  // away.
  ASSERT_TRUE(profile->HasItem(packed, false));
  CharacterStats* ted = Member(sim_names::kCharacterName1);
  ASSERT_NE(ted, nullptr);
  ted->SendAway(2, 3, false, false, true);
  EXPECT_TRUE(ted->HasCarriedItem(packed));
  EXPECT_FALSE(profile->HasItem(packed, false));  // it left the shelter
  EXPECT_TRUE(main->get_ItemName().empty());
}

}  // namespace
}  // namespace session_test
