/*
 * Exercises one ProfileStore against real files on disk, the engine log and the shelter's stocks
 * and items. The save tests put bytes of a chosen condition at the store's own path, let the store
 * judge them, and then look at both that path and its set-aside sibling to see whether the file
 * was kept, removed or moved. The later tests check how a new game or a difficulty fills the kit,
 * and how adding, taking and clearing change the run's data. The log echo, the random seed and the
 * files outlive a single table row, so the tests reset them around each use.
 */
#include "framework/profile_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/file_io.h"
#include "engine/file_write_queue.h"
#include "engine/random.h"
#include "engine/text/utf16.h"
#include "framework/game_definition.h"
#include "framework/save_file.h"
#include "framework/settings_manager.h"
#include "simulation/s_difficulty_collection.h"
#include "simulation/s_difficulty_data.h"
#include "simulation/shelter_fixture.h"

namespace shelter_test {
namespace {

namespace fs = std::filesystem;

// Writes to the path the store itself reports, so the file a test damages is exactly the one the
// store will judge. An ASSERT inside these void helpers returns only from the helper: the test is
// marked as failed, but the caller carries on.
class ProfileStoreTest : public ShelterFixture {
 public:
  fs::path SavePath() const { return profile->get_SavePath(); }
  // The payload is a lone version number with no game data behind it. The checks still accept such
  // a file, so their answer rests on the container and the version, not on a readable session.
  void WriteVersion(std::int32_t version) {
    engine::BinaryWriter writer;
    writer.WriteInt32(version);
    ASSERT_FALSE(SaveFile::Write(SavePath(), writer.data()));
  }
  // A file of this version with one payload bit flipped: damaged, not foreign.
  void WriteFlipped() {
    WriteVersion(SettingsManager::SaveVersion);
    auto bytes = *engine::ReadFileBytes(SavePath());
    // Changing a bit leaves the length as it was, so the file can't pass for the zero-length or
    // cut-off kinds, which are removed instead of moved aside.
    bytes.back() ^= 0x10;
    ASSERT_FALSE(engine::WriteFileAtomic(SavePath(), bytes));
  }
  // Appends the suffix to the whole file name, extension included, and adds no separator, so the
  // rejected file lies in the same folder as the save.
  static fs::path Rejected(const fs::path& path) {
    fs::path aside = path;
    aside += fs::path(std::u16string(ProfileStore::kRejectedSuffix));
    return aside;
  }
};

// There are three fates for a file: kept, removed, or moved aside. Only the flipped byte is moved
// aside; an old version, an empty file, a cut-off header and a wrong first value are simply
// removed. A missing file counts as a good answer, because nothing stands in the way of starting.
TEST_F(ProfileStoreTest, StartUpCheckKeepsOnlyAWholeFileOfThisVersion) {
  struct Row {
    const char* name;
    std::function<void(ProfileStoreTest&)> write;
    bool answer;
    bool stays;
    bool movedAside;
  };
  const Row rows[] = {
      {"no file", [](ProfileStoreTest&) {}, true, false, false},
      {"this version", [](ProfileStoreTest& t) { t.WriteVersion(SettingsManager::SaveVersion); }, true, true, false},
      {"older version", [](ProfileStoreTest& t) { t.WriteVersion(10007); }, false, false, false},
      {"zero length",
       [](ProfileStoreTest& t) { ASSERT_FALSE(engine::WriteFileAtomic(t.SavePath(), std::string_view{})); }, false,
       false, false},
      {"first value not an int",
       [](ProfileStoreTest& t) {
         // Goes through SaveFile::Write, so the container is whole and only the type of the first
         // value is wrong. That is why this row expects removal and not the set-aside copy.
         engine::BinaryWriter w;
         w.WriteText(u"10008");
         ASSERT_FALSE(SaveFile::Write(t.SavePath(), w.data()));
       },
       false, false, false},
      {"shorter than a header",
       [](ProfileStoreTest& t) { ASSERT_FALSE(engine::WriteFileAtomic(t.SavePath(), std::string_view("SHS"))); },
       false, false, false},
      {"a flipped byte",
       [](ProfileStoreTest& t) { t.WriteFlipped(); },
       false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both names are cleared so that the existence checks below speak of this row alone; the row
    // with the current version, for one, leaves its file in place.
    engine::RemoveFile(SavePath());
    engine::RemoveFile(Rejected(SavePath()));
    row.write(*this);
    EXPECT_EQ(profile->ValidateSaveFile(true, ProfileStore::kSaveFileName), row.answer);
    EXPECT_EQ(fs::exists(SavePath()), row.stays);
    EXPECT_EQ(fs::exists(Rejected(SavePath())), row.movedAside);
  }
}

// CheckSaveFile does more than answer: it also discards a file it can't offer, so each step has to
// write its file anew. With no file it says false where ValidateSaveFile says true, since there is
// nothing wrong but also nothing to continue.
TEST_F(ProfileStoreTest, ContinueIsOfferedOnlyForThisVersion) {
  EXPECT_FALSE(profile->CheckSaveFile());
  WriteVersion(SettingsManager::SaveVersion);
  EXPECT_TRUE(profile->CheckSaveFile());
  WriteVersion(10007);
  EXPECT_FALSE(profile->CheckSaveFile());
  EXPECT_FALSE(fs::exists(SavePath()));
  EXPECT_FALSE(fs::exists(Rejected(SavePath())));  // foreign, not damaged: removed
  // A damaged file is kept for a bug report here too, as at start-up.
  WriteVersion(SettingsManager::SaveVersion);
  auto bytes = *engine::ReadFileBytes(SavePath());
  bytes.back() ^= 0x10;
  ASSERT_FALSE(engine::WriteFileAtomic(SavePath(), bytes));
  EXPECT_FALSE(profile->CheckSaveFile());
  EXPECT_FALSE(fs::exists(SavePath()));
  EXPECT_TRUE(fs::exists(Rejected(SavePath())));
  EXPECT_TRUE(profile->ValidateSaveFile(true, u""));  // no name: nothing to check
}

// The first call passes null while the fixture's session still exists, the second after it is
// destroyed. Both must be refused, so the store may not go and find a session by itself, and
// listeners must not hear of a save that never happened.
TEST_F(ProfileStoreTest, SaveWithoutALiveSessionWritesNothing) {
  int raised = 0;
  profile->get_Saved().AddListener([&](const fs::path&) { ++raised; });
  EXPECT_FALSE(profile->Save(nullptr));
  engine::Object::DestroyImmediate(session);
  EXPECT_FALSE(profile->Save(nullptr));
  EXPECT_FALSE(fs::exists(SavePath()));
  EXPECT_EQ(raised, 0);
}

// A save the menu will no longer offer was the player's game: the log says what became of
// it, at start-up and when asked to continue alike.
TEST_F(ProfileStoreTest, ADiscardedSaveSaysSoInTheLog) {
  struct Row {
    const char* name;
    std::function<void(ProfileStoreTest&)> write;
    const char* says;
  };
  const Row rows[] = {
      {"older version", [](ProfileStoreTest& t) { t.WriteVersion(10007); }, "removed"},
      {"zero length",
       [](ProfileStoreTest& t) { ASSERT_FALSE(engine::WriteFileAtomic(t.SavePath(), std::string_view{})); },
       "removed"},
      {"shorter than a header",
       [](ProfileStoreTest& t) { ASSERT_FALSE(engine::WriteFileAtomic(t.SavePath(), std::string_view("SHS"))); },
       "removed"},
      {"a flipped byte",
       [](ProfileStoreTest& t) { t.WriteFlipped(); },
       "moved aside"},
  };
  std::vector<std::string> lines;
  // Takes messages of every log type, as the test cares about the wording and not the level. The
  // lambda holds a reference to the local list, so it is removed before the list goes out of
  // scope.
  const auto token =
      engine::Debug::AddListener([&](engine::LogType, const std::string& text) { lines.push_back(text); });
  // The echo setting is shared by the whole process, so it is switched back on at the end of the
  // test.
  engine::Debug::SetEchoToStderr(false);
  for (const Row& row : rows) {
    // The check consumes the file it rejects, so the row's file is written again for each of the
    // two ways in.
    for (bool atContinue : {false, true}) {
      SCOPED_TRACE(testing::Message() << row.name << (atContinue ? " at continue" : " at start-up"));
      engine::RemoveFile(Rejected(SavePath()));
      row.write(*this);
      // Cleared after the write and just before the check, so only what the check itself logs is
      // counted.
      lines.clear();
      EXPECT_FALSE(atContinue ? profile->CheckSaveFile()
                              : profile->ValidateSaveFile(true, ProfileStore::kSaveFileName));
      ASSERT_FALSE(fs::exists(SavePath()));
      // Both phrases must stand in the same message; "save file" in one line and the verb in
      // another would not tell the player what became of the save.
      const bool said = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("save file") != std::string::npos && line.find(row.says) != std::string::npos;
      });
      EXPECT_TRUE(said) << (lines.empty() ? std::string("nothing logged") : lines.back());
    }
  }
  engine::Debug::SetEchoToStderr(true);
  engine::Debug::RemoveListener(token);
}

TEST_F(ProfileStoreTest, EveryFailedSaveIsLogged) {
  std::vector<std::string> lines;
  // Plain log lines are ignored, so the counts below are of warnings and worse, and one failure
  // must give exactly one of them.
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& text) {
    if (type != engine::LogType::Log) lines.push_back(text);
  });
  engine::Debug::SetEchoToStderr(false);
  EXPECT_FALSE(profile->Save(nullptr));
  EXPECT_EQ(lines.size(), 1u) << "a save without a session";
  // A folder (with something in it) where the save file belongs: the rename over it fails.
  fs::create_directories(SavePath() / "inside");
  lines.clear();
  // Handed over; the write fails on the writer thread and is logged when reported.
  EXPECT_TRUE(profile->Save(session));
  // Wait only lets the writer finish with this path. The outcome stays in the queue until
  // DeliverCompletions runs on this thread, which is why the list is still empty in between. Save
  // has already answered true by then, so true means handed over, not written.
  engine::FileWriteQueue::Wait(SavePath());
  EXPECT_TRUE(lines.empty());
  engine::FileWriteQueue::DeliverCompletions();
  EXPECT_EQ(lines.size(), 1u) << "a save whose write failed";
  engine::Debug::SetEchoToStderr(true);
  engine::Debug::RemoveListener(token);
}

TEST_F(ProfileStoreTest, ASecondStoreRemovesItselfAndKeepsTheFirst) {
  engine::GameObject* other = engine::GameObject::Create("second managers");
  other->AddComponent<ProfileStore>();
  // A frame has to run before the duplicate is gone. Its whole game object goes with it, not just
  // the component.
  player.Step();
  EXPECT_EQ(ProfileStore::Instance(), profile);
  EXPECT_EQ(engine::GameObject::Find("second managers"), nullptr);
}

// The last four arguments are the numbers of item slots, characters, supply B and supply A, which
// is not the order of the kit. Here 5, 2, 1, 2 gives two of supply A, one of supply B, five item
// slots and two characters: 2 + 1 + 5 + 2 = 10 entries. Only three templates can be drawn as items
// (radio, axe and map), so two of the five slots stay empty.
TEST_F(ProfileStoreTest, NewGameLaysTheKitOutSuppliesItemsThenCharacters) {
  auto definition = std::make_shared<GameDefinition>();
  definition->ItemsA() = {
      ItemCatalogue::CreateTemplate(sim_names::kSupplyAItemName, u"Soup", false),
      ItemCatalogue::CreateTemplate(u"radio", u"Radio", true),
      ItemCatalogue::CreateTemplate(u"axe", u"Axe", true),
      ItemCatalogue::CreateTemplate(u"not pickable", u"No", false),
      ItemCatalogue::CreateTemplate(u"map", u"Map", true),
      ItemCatalogue::CreateTemplate(sim_names::kCharacterName1, u"Ted", false, 1),
      ItemCatalogue::CreateTemplate(sim_names::kCharacterName2, u"Dolores", false, 2),
      ItemCatalogue::CreateTemplate(sim_names::kCharacterName3, u"Mary Jane", false, 3),
      ItemCatalogue::CreateTemplate(sim_names::kCharacterName4, u"Timmy", false, 4),
  };
  profile->set_GameDefinition(definition);
  profile->NewGame(true, true, 5, 2, 1, 2);
  const auto& kit = profile->get_Kit();
  ASSERT_EQ(kit.size(), 10u);
  EXPECT_EQ(kit[0], sim_names::kSupplyAItemName);
  EXPECT_EQ(kit[1], sim_names::kSupplyAItemName);
  EXPECT_EQ(kit[2], sim_names::kSupplyBItemName);
  // The draw order is random, so the three slots are compared as a multiset. Unlike a set, it
  // would also catch an item drawn twice.
  std::multiset<std::u16string> items(kit.begin() + 3, kit.begin() + 6);
  EXPECT_EQ(items, (std::multiset<std::u16string>{u"radio", u"axe", u"map"}));
  EXPECT_EQ(kit[6], u"");  // the item list ran out: its two slots stay empty
  EXPECT_EQ(kit[7], u"");
  // NewGame picks the player's character as 1 or 2 by itself, so the excluded name can only be
  // worked out after the call.
  const std::u16string player =
      std::u16string(profile->get_PlayerCharacter() == 1 ? sim_names::kCharacterName1 : sim_names::kCharacterName2);
  for (std::size_t i : {8u, 9u}) {
    EXPECT_NE(kit[i], u"");
    EXPECT_NE(kit[i], player);  // the player's own character is never drawn into the kit
  }
  EXPECT_NE(kit[8], kit[9]);
  EXPECT_TRUE(profile->get_PlayerInShelter());

  profile->NewGame(false, true, 0, 0, 0, 0);
  EXPECT_TRUE(profile->get_Kit().empty());
  EXPECT_TRUE(profile->get_PlayerCharacter() == 1 || profile->get_PlayerCharacter() == 2);
}

// The family can be picked up in the house like any item, and still a random kit draws
// them only by their character number, never into the items' slots.
TEST_F(ProfileStoreTest, FamilyMembersThatCanBePickedUpAreDrawnOnlyAsCharacters) {
  auto definition = std::make_shared<GameDefinition>();
  definition->ItemsA() = {
      ItemCatalogue::CreateTemplate(sim_names::kCharacterName1, u"Ted", true, 1),
      ItemCatalogue::CreateTemplate(u"radio", u"Radio", true),
      ItemCatalogue::CreateTemplate(sim_names::kCharacterName3, u"Mary Jane", true, 3),
      ItemCatalogue::CreateTemplate(sim_names::kCharacterName4, u"Timmy", true, 4),
  };
  profile->set_GameDefinition(definition);
  // One lucky draw could hide a family member slipping into the item slots, so several seeds are
  // tried. Each is set right before NewGame, which makes a failing seed repeatable.
  for (int seed = 0; seed < 8; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::InitState(seed);
    profile->NewGame(true, true, 3, 1, 0, 0);
    const auto& kit = profile->get_Kit();
    ASSERT_EQ(kit.size(), 4u);
    EXPECT_EQ(kit[0], u"radio");
    EXPECT_EQ(kit[1], u"") << "the item list ran out";
    EXPECT_EQ(kit[2], u"");
    EXPECT_TRUE(kit[3] == sim_names::kCharacterName1 || kit[3] == sim_names::kCharacterName3 ||
                kit[3] == sim_names::kCharacterName4)
        << engine::ToUtf8(kit[3]);
  }
}

// Difficulty 2 reads the normal record and 3 the hard one. Applying the start forces the day into
// 1 to 99999, so 0 becomes 1 and 250000 becomes 99999, and the same day reaches the run
// statistics. The record itself is not clamped: the last check still reads a start day of 0.
TEST_F(ProfileStoreTest, DifficultyStartClampsTheDayAndKeepsAnExistingKit) {
  auto definition = std::make_shared<GameDefinition>();
  SDifficultyCollection all;
  all._normal._startDay = 0;
  all._normal._exactItemsCollected = {u"radio", u"axe"};
  all._hard._startDay = 250000;
  definition->set_Difficulties(all);
  profile->set_GameDefinition(definition);

  profile->set_Difficulty(2);
  profile->ApplyDifficultyStart();
  EXPECT_EQ(profile->get_Day(), 1);
  EXPECT_EQ(profile->get_RunStatistics().get_Day(), 1);
  EXPECT_EQ(profile->get_Kit(), (std::vector<std::u16string>{u"radio", u"axe"}));

  profile->set_Difficulty(3);
  // Set before the start is applied, so the store finds a kit already there and must leave it
  // alone.
  profile->set_Kit({u"map"});
  profile->ApplyDifficultyStart();
  EXPECT_EQ(profile->get_Day(), 99999);
  EXPECT_EQ(profile->get_Kit(), (std::vector<std::u16string>{u"map"}));

  profile->set_Difficulty(7);  // no such difficulty: an all-zero record
  EXPECT_EQ(profile->GetDifficultyData().get_StartDay(), 0);
}

// A supply's id raises its stock, while characters and ids the catalogue doesn't know are dropped
// without a trace in the item list. Only real items are listed, one entry per copy.
TEST_F(ProfileStoreTest, ItemsAndSuppliesGoWhereTheyBelong) {
  profile->AddItem(sim_names::kSupplyAItemName, 3, false);
  EXPECT_EQ(supplies().get_StockA(), 3.0f);
  profile->AddItem(sim_names::kSupplyBItemName, 2, true);  // silent: no stock
  EXPECT_EQ(supplies().get_StockB(), 0.0f);
  profile->AddItem(sim_names::kCharacterName3, 1, false);
  profile->AddItem(u"unknown thing", 1, false);
  EXPECT_TRUE(profile->get_Items().empty());

  // Carries the item's id as its name, which ties it to the item: it is hidden when the last copy
  // goes.
  engine::GameObject* radio = engine::GameObject::Create("radio");
  profile->AddItem(u"radio", 2, false);
  EXPECT_EQ(profile->CountItem(u"radio"), 2);
  // The silent flag makes this succeed although the stock is 0, and the two radios are untouched,
  // as the next removals show: 2, then 1, then 0, then refused.
  EXPECT_TRUE(profile->RemoveItem(sim_names::kSupplyBItemName, true));
  EXPECT_TRUE(profile->RemoveItem(u"radio", false));
  EXPECT_TRUE(radio->activeSelf());  // one copy left: still shown
  EXPECT_TRUE(profile->RemoveItem(u"radio", false));
  EXPECT_FALSE(radio->activeSelf());
  EXPECT_FALSE(profile->RemoveItem(u"radio", false));
}

// Nothing removes the item between the two questions. The pending character alone turns the answer
// to false.
TEST_F(ProfileStoreTest, ReservedItemIsAbsentWhileACharacterWaitsForIt) {
  profile->AddItem(sim_names::kReservedItemName, 1, false);
  EXPECT_TRUE(profile->HasItem(sim_names::kReservedItemName, false));
  CharacterStats& ted = AddMember(sim_names::kCharacterName1);
  supplies().set_PendingCharacter(&ted);
  EXPECT_FALSE(profile->HasItem(sim_names::kReservedItemName, false));
}

// Requirements are counted with their repeats, so two radios need two in the kit, while extra
// entries such as the map do no harm. Being outside the shelter fails the check even when nothing
// is required.
TEST_F(ProfileStoreTest, RequiredKitCountsEveryRequirement) {
  ItemData* radio = ItemCatalogue::CreateTemplate(u"radio", u"Radio", true);
  const std::vector<ItemData*> twice = {radio, radio};
  EXPECT_TRUE(ProfileStore::KitCoversRequirements({}, {}));
  EXPECT_FALSE(ProfileStore::KitCoversRequirements(twice, {u"radio"}));
  EXPECT_TRUE(ProfileStore::KitCoversRequirements(twice, {u"radio", u"map", u"radio"}));

  profile->set_PlayerInShelter(false);
  EXPECT_FALSE(profile->HasRequiredKit());
  profile->set_PlayerInShelter(true);
  EXPECT_TRUE(profile->HasRequiredKit());  // no definition, no requirements
}

// A duration of 0 switches the override off again, even with the same offset.
TEST_F(ProfileStoreTest, ClockOverrideFollowsOffsetAndDuration) {
  profile->SetClockOverride(0, 90);
  EXPECT_TRUE(profile->get_ClockOverride());
  EXPECT_EQ(profile->get_ClockDuration(), 90);
  EXPECT_EQ(profile->get_ClockMarkA(), 20);  // the stored marks come with the override
  profile->SetClockOverride(0, 0);
  EXPECT_FALSE(profile->get_ClockOverride());
}

// An expedition's lost item is taken from what the group has: the shelter's items
// first, else the away member's load; supplies are stocks and never taken this way.
TEST_F(ProfileStoreTest, TakeItemTakesOneCopyFromTheShelterElseTheAwayMember) {
  CharacterStats& away = AddMember(sim_names::kCharacterName2);
  events().set_AwayMember(&away);
  const struct Row {
    const char* name;
    std::vector<std::u16string> held, carried;
    std::u16string taken;
    bool took;
    // These two count differently: heldAfter is the copies of the taken item alone, carriedAfter
    // the member's whole load. In the third row the shelter keeps its map, yet heldAfter is 0,
    // while the axe makes carriedAfter 1.
    int heldAfter, carriedAfter;
  } rows[] = {
      {"held twice: one copy of the shelter's", {u"radio", u"radio"}, {u"radio"}, u"radio", true, 1, 1},
      {"only carried: the member's copy", {}, {u"radio", u"map"}, u"radio", true, 0, 1},
      {"neither held nor carried", {u"map"}, {u"axe"}, u"radio", false, 0, 1},
      {"a supply is no item to take", {}, {}, std::u16string(sim_names::kSupplyAItemName), false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    profile->set_Items(row.held);
    // The same member serves all rows, so the load of the row before has to be emptied first.
    away.ClearCarriedItems();
    for (const auto& id : row.carried) away.AddCarriedId(id);
    EXPECT_EQ(profile->TakeItem(row.taken), row.took);
    EXPECT_EQ(profile->CountItem(row.taken), row.heldAfter);
    EXPECT_EQ(static_cast<int>(away.get_CarriedItems().size()), row.carriedAfter);
  }
  // The last row left the shelter empty, so the radio exists only in this member's load. With
  // nobody marked as away, that load is out of reach.
  events().set_AwayMember(nullptr);
  away.AddCarriedId(u"radio");
  EXPECT_FALSE(profile->TakeItem(u"radio")) << "a member at home carries nothing away";
}

// This tally is separate from the item list: nothing is added to the shelter here, and an item
// never counted reads as 0.
TEST_F(ProfileStoreTest, ItemCountsAddUpPerItemUntilTheRunIsCleared) {
  profile->AddItemCount(u"radio", 1);
  profile->AddItemCount(u"map", 2);
  profile->AddItemCount(u"radio", 1);
  EXPECT_EQ(profile->GetItemCount(u"radio"), 2);
  EXPECT_EQ(profile->GetItemCount(u"map"), 2);
  EXPECT_EQ(profile->GetItemCount(u"axe"), 0);
  profile->ClearRunData();
  EXPECT_EQ(profile->GetItemCount(u"radio"), 0);
}

// The day goes back to 1, but the statistics still say 40, so the finished run can be reported
// after its data is gone. Clearing also leaves ContinueSet true while ContinueSaved turns false;
// the two flags are not interchangeable.
TEST_F(ProfileStoreTest, ClearRunDataKeepsPhaseAndStatistics) {
  profile->set_Phase(2);
  profile->set_Day(40);
  profile->set_Kit({u"radio"});
  profile->set_ContinueSaved(true);
  profile->ClearRunData();
  EXPECT_EQ(profile->get_Phase(), 2);
  EXPECT_EQ(profile->get_Day(), 1);
  EXPECT_TRUE(profile->get_Kit().empty());
  EXPECT_FALSE(profile->get_ContinueSaved());
  EXPECT_TRUE(profile->get_ContinueSet());
  EXPECT_EQ(profile->get_RunStatistics().get_Day(), 40);
}

}  // namespace
}  // namespace shelter_test
