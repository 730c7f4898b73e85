/*
 * Checks the journal's event cards inside a live session, from an event's requested items to the
 * supplies reserved for them. The fixture runs a game to a ready day and then swaps in its own
 * cards, so every expectation can name a button by card and position. Showing an event fills one
 * card's choices with item names. Toggling a choice then changes the offer held by the event
 * manager and the planned amount held by the supplies manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../simulation/session_fixture.h"
#include "simulation/event_asset.h"
#include "simulation/event_item_choice.h"
#include "simulation/event_manager.h"
#include "simulation/simulation_names.h"
#include "simulation/supplies_manager.h"
#include "ui/controls/df_sprite.h"

namespace session_test {
namespace {

// The journal's four event cards, card n holding n choice buttons.
class JournalEventCardTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    NewRun(FamilyKit(3, 3));
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    JournalView& journal = *session->get_Presenter();
    journal.eventCards.clear();  // this test's cards in place of the scene's
    for (int n = 1; n <= 4; ++n) {
      auto* card = engine::GameObject::Create("card" + std::to_string(n))->AddComponent<dfSprite>();
      card->Hide();
      journal.eventCards.emplace_back(card);
      cards.push_back(card);
      for (int i = 0; i < n; ++i) {
        auto* button = card->AddControl<dfSprite>();
        // The button is inactive while the choice is attached, so activation happens with the
        // component already in place.
        button->gameObject()->SetActive(false);
        auto* choice = button->gameObject()->AddComponent<EventItemChoice>();
        button->gameObject()->SetActive(true);
        // Card n is stored at index n - 1, so choices[1][0] is the first button of the two-button
        // card.
        choices[n - 1].push_back(choice);
      }
    }
    Step();
  }
  // The caller owns the event. A temporary passed straight to ShowEventCard is gone after that
  // statement, so a test that toggles choices later keeps the event in a local. The count is
  // refreshed after the ids are added because the card is picked by it.
  std::shared_ptr<EventAsset> Event(const std::vector<std::u16string>& items) {
    auto event = std::make_shared<EventAsset>();
    for (const auto& id : items) event->AddRequestedId(id);
    event->RecountItems();
    return event;
  }

  std::vector<dfSprite*> cards;
  std::vector<EventItemChoice*> choices[4];
};

TEST_F(JournalEventCardTest, TheCardIsChosenByTheEventsItemCountAndFilledInOrder) {
  JournalView& journal = *session->get_Presenter();
  const auto two = Event({u"soup", u"water"});
  journal.ShowEventCard(two.get());
  EXPECT_EQ(choices[1][0]->get_ItemName(), u"soup");
  EXPECT_EQ(choices[1][1]->get_ItemName(), u"water");
  EXPECT_EQ(choices[1][0]->FindSprite()->get_SpriteName(), "item_soup");
  EXPECT_TRUE(choices[0][0]->get_ItemName().empty());  // other cards untouched
  journal.ShowEventCard(Event({u"radio"}).get());
  EXPECT_EQ(choices[0][0]->get_ItemName(), u"radio");
  // Five items: no card, nothing changes.
  journal.ShowEventCard(Event({u"soup", u"water", u"radio", u"axe", u"map"}).get());
  EXPECT_EQ(choices[0][0]->get_ItemName(), u"radio");
  journal.ShowEventCard(nullptr);
}

TEST_F(JournalEventCardTest, OfferingASupplyReservesItAndASecondTapGivesItBack) {
  JournalView& journal = *session->get_Presenter();
  const auto event = Event({std::u16string(sim_names::kSupplyAItemName), std::u16string(sim_names::kSupplyBItemName)});
  session->get_Events().SetCurrentEvent(event.get());
  journal.ShowEventCard(event.get());
  SuppliesManager& supplies = session->get_Supplies();
  // The day may already have rations planned, so the checks compare against these starting amounts
  // rather than zero.
  const float plannedA = supplies.get_PlannedA();
  const float plannedB = supplies.get_PlannedB();
  EventItemChoice* soup = choices[1][0];
  EventItemChoice* water = choices[1][1];
  // Toggle returns the new state: true when the item is now offered, false when the offer was
  // taken back.
  EXPECT_TRUE(soup->Toggle());
  EXPECT_TRUE(session->get_Events().get_OfferedSupplyA());
  EXPECT_FLOAT_EQ(supplies.get_PlannedA(), plannedA + 1.0f);
  EXPECT_TRUE(cards[1]->get_IsVisible());
  // Offering the other supply gives the first reservation back.
  EXPECT_TRUE(water->Toggle());
  EXPECT_FALSE(session->get_Events().get_OfferedSupplyA());
  EXPECT_TRUE(session->get_Events().get_OfferedSupplyB());
  EXPECT_FLOAT_EQ(supplies.get_PlannedA(), plannedA);
  EXPECT_FLOAT_EQ(supplies.get_PlannedB(), plannedB + 1.0f);
  EXPECT_FALSE(soup->get_State());  // the card cleared the other choice
  // A second tap takes the offer back.
  EXPECT_FALSE(water->Toggle());
  EXPECT_FALSE(session->get_Events().get_OfferedSupplyB());
  EXPECT_FLOAT_EQ(supplies.get_PlannedB(), plannedB);
}

}  // namespace
}  // namespace session_test
