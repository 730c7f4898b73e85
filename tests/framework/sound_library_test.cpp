// The shipped sound library: every sound it names is a real, decodable sound file, and
// every sound the code plays by a fixed name is in it.
#include "framework/sound_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/debug.h"
#include "engine/player.h"
#include "engine/resources.h"
#include "engine/text/utf16.h"
#include "framework/framework_names.h"
#include "framework/sound_entry.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/pause_menu.h"
#include "screens/menu/menu_names.h"
#include "simulation/event_action.h"
#include "simulation/event_asset.h"
#include "simulation/item_slot.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "world/character/world_names.h"
#include "world/tutorial/tutorial_names.h"

namespace {

TEST(SoundLibrary, EveryShippedEntryPlaysARealSoundOfTheFilesLength) {
  engine::Player player;
  std::vector<std::string> errors;
  const auto token = engine::Debug::AddListener([&errors](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) errors.push_back(message);
  });
  const auto library = engine::Resources::Load<SoundLibrary>(framework_names::kSoundLibraryAsset);
  engine::Debug::RemoveListener(token);
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
  std::vector<const SoundEntry*> entries;
  for (const SoundEntry& entry : library->get_Music()) entries.push_back(&entry);
  for (const SoundEntry& entry : library->get_Sounds()) entries.push_back(&entry);
  ASSERT_FALSE(entries.empty());
  for (const SoundEntry* entry : entries) {
    ASSERT_NE(entry->get_Clip(), nullptr);
    SCOPED_TRACE(entry->get_Clip()->name());
    EXPECT_GT(entry->get_Clip()->channels(), 0);
    EXPECT_GT(entry->get_Clip()->length(), 0.05f);
    EXPECT_NEAR(entry->get_Clip()->length(),
                static_cast<double>(entry->get_Clip()->samples()) / entry->get_Clip()->frequency(), 1e-4);
  }
  // Music is long enough to be streamed, the short sounds are decoded whole.
  for (const SoundEntry& entry : library->get_Music()) EXPECT_TRUE(entry.get_Clip()->streamed());
  for (const SoundEntry& entry : library->get_Sounds()) EXPECT_FALSE(entry.get_Clip()->streamed());
}

// The entry a caller finds for a name: by the clip's name (SceneUtils::PlaySoundByName),
// else by the entry's (AudioManager::GetSound), as each caller looks it up.
const SoundEntry* Lookup(const SoundLibrary& library, std::u16string_view name, bool byClip) {
  if (byClip) return library.FindByClipName(name);
  for (const SoundEntry& sound : library.get_Sounds()) {
    if (sound.get_Name() == name) return &sound;
  }
  return nullptr;
}

void ExpectPlayable(const SoundLibrary& library, std::u16string_view name, bool byClip) {
  SCOPED_TRACE(engine::ToUtf8(std::u16string(name)));
  const SoundEntry* entry = Lookup(library, name, byClip);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->get_Clip(), nullptr);
  EXPECT_GT(entry->get_Clip()->samples(), 0);
}

// A name with no clip plays nothing, without a word: each fixed name the code plays is
// looked up the way its caller looks it up (by the clip's name, or by the entry's).
TEST(SoundLibrary, EverySoundTheCodePlaysByNameHasAClip) {
  engine::Player player;
  const auto library = engine::Resources::Load<SoundLibrary>(framework_names::kSoundLibraryAsset);
  ASSERT_NE(library, nullptr);
  struct Row {
    std::u16string_view name;
    bool byClip;  // SceneUtils::PlaySoundByName; else AudioManager::GetSound
  };
  const Row rows[] = {
      {world_names::kGrabSound, true},
      {world_names::kDeliveryDoneSound, true},
      {world_names::kRefusalVoiceSound1, true},
      {world_names::kRefusalVoiceSound2, false},
      {world_names::kRefusalSound, true},
      {world_names::kBumpSound, true},
      {framework_names::kCollectionStartSound, true},
      {framework_names::kEndSequenceSound, true},
      {ItemSlot::kChangeSound, true},
      {sim_names::kDepartureSound, true},
      {sim_names::kReturnSound, true},
      {session_names::kPageSound, false},
      {session_names::kClickSound, true},
      {session_names::kOpenStateSound, true},
      {session_names::kPulseSound, false},
      {kHoldPressSound, true},
      {kHudTickSound, true},
      {kHudEndSound, true},
      {run_summary_names::kSoundLost, true},
      {run_summary_names::kSoundA, true},
      {run_summary_names::kSoundB, true},
      {run_summary_names::kSoundWon, true},
      {PauseMenu::kPanelSoundName, true},
      {menu_names::kPageSound, true},
      {menu_names::kConfirmSound, true},
      {menu_names::kAmbientSound, true},
      {tutorial_names::kMessageSound, false},
  };
  for (const Row& row : rows) ExpectPlayable(*library, row.name, row.byClip);
}

// The sounds the data names: an event's action that queues a day's cue names its sound
// as its target; the exact cues play it by the clip's name, the varied ones by the
// entry's. Every event folder the game reads is walked, the scenario's included (items
// and game definitions name no sound).
TEST(SoundLibrary, EverySoundTheEventFilesQueueHasAClip) {
  engine::Player player;
  const auto library = engine::Resources::Load<SoundLibrary>(framework_names::kSoundLibraryAsset);
  ASSERT_NE(library, nullptr);
  const std::vector<std::string> folders = {std::string(sim_names::kKeyedEventsFolder),
                                      std::string(sim_names::kMainEventsFolder),
                                      std::string(sim_names::kExpeditionEventsFolder),
                                      std::string(sim_names::kFillerEventsFolder),
                                      std::string(sim_names::kNightEventsFolder),
                                      engine::ToUtf8(std::u16string(sim_names::kScenarioEventsFolder))};
  std::size_t events = 0;
  for (const std::string& folder : folders) {
    for (const auto& event : engine::Resources::LoadAll<EventAsset>(folder)) {
      ++events;
      SCOPED_TRACE(folder + "/" + engine::ToUtf8(event->get_Id()));
      for (std::vector<EventAction>* list : {&event->PositiveActions(), &event->NegativeActions(), &event->StartActions(),
                                             &event->AfterActions(), &event->DelayedActions()}) {
        for (const EventAction& action : *list) {
          switch (action.get_Kind()) {
            case EventActionKind::QueueSequenceSoundA:
            case EventActionKind::QueueSetupSoundA:
              ExpectPlayable(*library, action.get_Target(), true);
              break;
            case EventActionKind::QueueSequenceSoundB:
            case EventActionKind::QueueSetupSoundB:
              ExpectPlayable(*library, action.get_Target(), false);
              break;
            default:
              break;
          }
        }
      }
    }
  }
  EXPECT_GT(events, 0u) << "the event folders were read";
}

}  // namespace

// A number beyond float's range is refused, not read as infinite;
// the largest float itself still reads.
TEST(SoundEntry, ANumberBeyondFloatsRangeIsRefused) {
  struct Row {
    const char* json;
    bool reads;
  } rows[] = {
      {R"({"name": "a", "volume": 1e300})", false},
      {R"({"name": "a", "volumeVariation": -1e39})", false},
      {R"({"name": "a", "pitchVariation": 3.4028234e38})", true},
      {R"({"name": "a", "volume": 0.5})", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    SoundEntry entry;
    std::string error;
    EXPECT_EQ(entry.ReadJson(nlohmann::json::parse(row.json), error), row.reads) << error;
  }
}
