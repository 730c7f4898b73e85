// The shipped event, item and entry data: every file reads, the pools are populated and
// every text key the events show has a row in the language table.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/resources.h"
#include "framework/named_entry.h"
#include "shelter_fixture.h"

namespace shelter_test {
namespace {

// The key is the text before a line's first comma. A line without a comma counts whole, since find
// then returns npos and substr takes everything. If the table does not load, the set is empty and
// the key checks fail by name.
std::set<std::u16string> TableKeys() {
  auto table = engine::Resources::Load<engine::TextAsset>("localization/language_table");
  std::set<std::u16string> keys;
  if (table == nullptr) return keys;
  std::istringstream lines(table->bytes());
  std::string line;
  while (std::getline(lines, line)) keys.insert(engine::ToUtf16(line.substr(0, line.find(','))));
  return keys;
}

class ShelterContentTest : public ShelterFixture {};

TEST_F(ShelterContentTest, EventPoolsLoadWithTheirTexts) {
  // The items have to be loaded before the loop below looks up the ids that events request.
  catalogue->LoadItems();
  events().StartNewJournal();
  // The total is a lower bound, so new events can be added without touching this test.
  const std::size_t total = events().get_KeyedEvents().size() + events().get_MainEvents().size() +
                            events().get_ExpeditionEvents().size() + events().get_FillerEvents().size() +
                            events().get_NightEvents().size();
  EXPECT_GE(total, 15u);
  // The keyed pool is left out because the lookups by id that follow already fail if it is empty.
  for (EventManager::Pool* pool : {&events().get_MainEvents(), &events().get_ExpeditionEvents(),
                                   &events().get_FillerEvents(), &events().get_NightEvents()})
    EXPECT_FALSE(pool->empty());
  for (std::u16string_view id : {sim_names::kOpeningEvent, sim_names::kCountdownEvent, sim_names::kFixedEvent,
                                 sim_names::kReturnEvent, sim_names::kOpeningStoryEvent1})
    EXPECT_NE(EventManager::FindInList(events().get_KeyedEvents(), id), nullptr) << engine::ToUtf8(id);
  for (std::u16string_view id : sim_names::kLowDEvents)
    EXPECT_NE(EventManager::FindInList(events().get_KeyedEvents(), id), nullptr) << engine::ToUtf8(id);

  const std::set<std::u16string> keys = TableKeys();
  // An empty key means that the event has no text in that place, so it is passed over. The message
  // names both event and key, since one run covers every pool below.
  auto check = [&](const std::u16string& key, const EventAsset* e) {
    if (!key.empty()) {
      EXPECT_TRUE(keys.contains(key)) << engine::ToUtf8(e->get_Id()) << ": " << engine::ToUtf8(key);
    }
  };
  for (EventManager::Pool* pool : {&events().get_KeyedEvents(), &events().get_MainEvents(),
                                   &events().get_ExpeditionEvents(), &events().get_FillerEvents(),
                                   &events().get_NightEvents()}) {
    for (EventAsset* e : *pool) {
      for (const auto& key : e->IntroTexts()) check(key, e);
      for (const auto& key : e->Captions()) check(key, e);
      for (const auto& key : e->PositiveKeys()) check(key, e);
      for (auto* list : {&e->PositiveActions(), &e->NegativeActions()})
        for (const EventAction& a : *list) check(a.get_Text(), e);
      // Requested items are item names and not text keys, so they are looked up in the catalogue
      // instead of the language table.
      for (const auto& id : e->RequestedItems()) EXPECT_NE(catalogue->FindByName(id), nullptr) << engine::ToUtf8(id);
    }
  }
  // The loops above reach only keys that events carry, so these fixed ones are checked by name.
  for (std::u16string_view key : {sim_names::kKeyAbsent, sim_names::kKeyDeath, sim_names::kKeyAway,
                                  sim_names::kSupplyADisplayKey})
    EXPECT_TRUE(keys.contains(std::u16string(key))) << engine::ToUtf8(key);
}

TEST_F(ShelterContentTest, AGameNeverChangesTheSharedAssets) {
  catalogue->LoadItems();
  events().StartNewJournal();
  EventAsset* trader = EventManager::FindInList(events().get_MainEvents(), u"trader");
  ASSERT_NE(trader, nullptr);
  // Prepare fills the event's PositiveWork list and Schedule sets its next day, so both kinds of
  // change are made before the shared assets are looked at.
  for (int day = 0; day < 3; ++day) trader->Prepare();
  events().Schedule(trader, 40);
  // Loads the assets from the resources again. Had the journal worked on them directly, the trader
  // found here would show a filled work list and a next day other than 0.
  auto shared = engine::Resources::LoadAll<EventAsset>(sim_names::kMainEventsFolder);
  for (const auto& asset : shared) {
    if (asset->get_Id() != u"trader") continue;
    EXPECT_NE(asset.get(), trader) << "the journal works on its own copy";
    EXPECT_TRUE(asset->PositiveWork().empty());
    EXPECT_EQ(asset->get_NextDay(), 0);
  }
  // Shows that Prepare did fill the list on the journal's copy; without this, the empty list above
  // would prove nothing.
  EXPECT_FALSE(trader->PositiveWork().empty());
}

TEST_F(ShelterContentTest, ScenarioFolderPlaysInOrder) {
  catalogue->LoadItems();
  // The folder must be set before StartNewJournal, which fills the scenario pool from it.
  profile->set_ExtraEventsFolder(std::u16string(sim_names::kScenarioEventsFolder));
  events().StartNewJournal();
  ASSERT_EQ(events().get_ScenarioEvents().size(), 2u);
  profile->set_Day(1);
  // Each choice takes the first scenario event and removes it from the pool, so two calls for the
  // same day bring it from 2 to 1 to 0. The ids show that the order is kept.
  events().ChooseDailyEvent(false, 1, true);
  ASSERT_NE(events().get_CurrentEvent(), nullptr);
  EXPECT_EQ(events().get_CurrentEvent()->get_Id(), u"scenario_first_night");
  events().ChooseDailyEvent(false, 1, true);
  EXPECT_EQ(events().get_CurrentEvent()->get_Id(), u"scenario_rations");
  EXPECT_TRUE(events().get_ScenarioEvents().empty());
}

TEST_F(ShelterContentTest, ItemsAndEntries) {
  catalogue->LoadItems();
  for (std::u16string_view id : {sim_names::kSupplyAItemName, sim_names::kSupplyBItemName, sim_names::kReservedItemName,
                                 sim_names::kGuardItemName, sim_names::kNightGuardItemName})
    EXPECT_NE(catalogue->FindByName(id), nullptr) << engine::ToUtf8(id);
  int characters = 0;
  // Characters share the catalogue with supplies, and a character number other than 0 tells them
  // apart.
  for (const auto& item : catalogue->get_Items()) characters += item->get_CharacterNumber() != 0 ? 1 : 0;
  EXPECT_EQ(characters, 4);
  // The family is looked up by the same names the simulation uses, so a renamed item fails here
  // even if the count of 4 still holds.
  for (std::u16string_view name : sim_names::kFamilyNames)
    EXPECT_NE(catalogue->FindByName(name), nullptr) << engine::ToUtf8(name);
  // Entries are loaded straight from their folder, so this check does not depend on the catalogue.
  auto entries = engine::Resources::LoadAll<NamedEntry>(sim_names::kNamedEntriesFolder);
  EXPECT_FALSE(entries.empty());
}

}  // namespace
}  // namespace shelter_test
