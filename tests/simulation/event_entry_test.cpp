// The event's journal entry: the names an event asset carries, the one its page picks,
// and the entry panel of that name that the journal shows beside the caption.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "engine/game_object.h"
#include "engine/text/utf16.h"
#include "screens/journal/journal_view.h"
#include "session_fixture.h"
#include "shelter_fixture.h"
#include "ui/controls/df_sprite.h"

namespace shelter_test {
namespace {

TEST(EventAssetEntryNames, AreReadFromTheAssetAndPickedAtRandom) {
  EventAsset asset;
  std::string error;
  ASSERT_TRUE(asset.ReadJson(nlohmann::json::parse(R"({"id": "e", "entryNames": ["entry_a", 7, "entry_b"]})"), error));
  EXPECT_EQ(asset.EntryNames(), (std::vector<std::u16string>{u"entry_a", u"entry_b"}));  // a number is no name
  std::set<std::u16string> picked;
  for (int i = 0; i < 64; ++i) picked.insert(asset.PickEntryName());
  EXPECT_EQ(picked, (std::set<std::u16string>{u"entry_a", u"entry_b"}));

  EventAsset bare;
  ASSERT_TRUE(bare.ReadJson(nlohmann::json::parse(R"({"id": "bare"})"), error));
  EXPECT_EQ(bare.PickEntryName(), u"");
  // A copy of an asset (the pools hold copies) keeps its names.
  EXPECT_EQ(EventAsset(asset).EntryNames().size(), 2u);
}

class EventEntryTest : public ShelterFixture {
 protected:
  void SetUp() override {
    ShelterFixture::SetUp();
    for (const char* name : {"entry_radio", "entry_bugs", "entry_night"}) {
      auto* panel = engine::GameObject::Create(name)->AddComponent<dfSprite>();
      panel->Hide();
      panels.push_back(panel);
      session->get_Presenter()->entryPanels.emplace_back(panel);
    }
  }
  std::vector<std::u16string> Shown() const {
    std::vector<std::u16string> shown;
    for (dfSprite* panel : panels)
      if (panel->get_IsVisible()) shown.push_back(engine::ToUtf16(panel->gameObject()->name()));
    return shown;
  }
  std::vector<dfSprite*> panels;
};

TEST_F(EventEntryTest, TheCaptionShowsTheCurrentEventsEntryPanelAlone) {
  const struct {
    const char* name;
    std::vector<std::u16string> entryNames;
    std::vector<std::u16string> shown;
  } rows[] = {
      {"one name", {u"entry_bugs"}, {u"entry_bugs"}},
      {"a name no panel has", {u"entry_unknown"}, {}},
      {"no names hide every panel", {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    panels[0]->Show();  // the previous day's entry
    auto asset = MakeEvent(u"with_entry");
    asset->EntryNames() = row.entryNames;
    EventAsset* event = AddEvent(EventManager::kMain, asset);
    events().SetCurrentEvent(event);
    session->ComposeCaption();
    EXPECT_EQ(Shown(), row.shown);
  }
}

TEST_F(EventEntryTest, WithoutACurrentEventTheEntryPanelsStayAsTheyAre) {
  panels[2]->Show();
  events().SetCurrentEvent(nullptr);
  session->ComposeCaption();
  EXPECT_EQ(Shown(), std::vector<std::u16string>{u"entry_night"});
}

}  // namespace
}  // namespace shelter_test

namespace session_test {
namespace {

// Every entry name of the shipped events names one of the shelter screen's panels, so
// no event's page shows an empty corner for a misspelt name.
TEST_F(SessionFixture, EveryShippedEntryNameHasItsPanelOnTheShelterScreen) {
  StartFamilyDay();
  std::set<std::u16string> panels;
  for (const auto& ref : session->get_Presenter()->entryPanels)
    if (dfControl* panel = ref.get()) panels.insert(engine::ToUtf16(panel->gameObject()->name()));
  EventManager& events = session->get_Events();
  int named = 0;
  for (EventManager::Pool* pool : {&events.get_KeyedEvents(), &events.get_MainEvents(), &events.get_ExpeditionEvents(),
                                   &events.get_FillerEvents(), &events.get_NightEvents()}) {
    for (EventAsset* event : *pool) {
      for (const std::u16string& name : event->EntryNames()) {
        ++named;
        EXPECT_TRUE(panels.contains(name)) << engine::ToUtf8(event->get_Id()) << ": " << engine::ToUtf8(name);
      }
    }
  }
  EXPECT_GT(named, 0);
}

}  // namespace
}  // namespace session_test
