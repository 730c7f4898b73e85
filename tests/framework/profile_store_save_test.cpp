#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/debug.h"
#include "engine/file_io.h"
#include "engine/file_write_queue.h"
#include "engine/time.h"
#include "framework/save_file.h"
#include "framework/settings_manager.h"
#include "screens/journal/journal_view.h"
#include "simulation/character_registry.h"
#include "simulation/character_stats.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/session_fixture.h"
#include "simulation/supplies_manager.h"

namespace session_test {
namespace {

namespace fs = std::filesystem;

class SaveGameTest : public SessionFixture {
 protected:
  void StartSavedDay() {
    NewRun(FamilyKit());
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    engine::FileWriteQueue::Wait(profile->get_SavePath());
    ASSERT_TRUE(fs::exists(profile->get_SavePath()));
    bytes = *engine::ReadFileBytes(profile->get_SavePath());
  }
  fs::path Rejected() const {
    fs::path aside = profile->get_SavePath();
    aside += fs::path(std::u16string(ProfileStore::kRejectedSuffix));
    return aside;
  }
  std::vector<std::uint8_t> bytes;
};

TEST_F(SaveGameTest, TheStreamHoldsEveryBlockInItsOrder) {
  StartSavedDay();
  std::span<const std::uint8_t> payload;
  ASSERT_EQ(SaveFile::Unwrap(bytes, payload), SaveFile::Status::Ok);
  engine::BinaryReader in(payload);
  EXPECT_EQ(*in.ReadInt32(), SettingsManager::SaveVersion);
  EXPECT_EQ(*in.ReadText(100), u"mode_survival_title");
  EXPECT_EQ(*in.ReadText(100), u"mode_survival_desc");
  EXPECT_EQ(*in.ReadInt32(), 4);
  EXPECT_EQ(*in.ReadInt32(), 2);  // difficulty
  EXPECT_TRUE(*in.ReadBool());
  EXPECT_TRUE(*in.ReadBool());
  EXPECT_EQ(*in.ReadInt32(), 1);  // day
  std::vector<std::u16string> list;
  ASSERT_TRUE(SaveFile::ReadTextList(in, list));
  EXPECT_EQ(list, profile->get_Kit());
  ASSERT_TRUE(SaveFile::ReadTextList(in, list));
  EXPECT_EQ(list, profile->get_Items());
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(SaveFile::ReadTextList(in, list));
  in.ReadInt32();
  in.ReadInt32();
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(in.ReadText(4096).ok());
  // The session block: each block read back by a reader of its own kind.
  JournalView journal;
  ASSERT_TRUE(journal.LoadState(in));
  EXPECT_EQ(journal.get_RawText(), session->get_Presenter()->get_RawText());
  SuppliesManager supplies;
  ASSERT_TRUE(supplies.Load(in));
  EXPECT_EQ(supplies.get_StockA(), session->get_Supplies().get_StockA());
  CharacterRegistry registry;
  ASSERT_TRUE(registry.Load(in));
  EXPECT_EQ(registry.GetList(false).size(), session->get_Registry().GetList(false).size());
  EventManager events;
  ASSERT_TRUE(events.Load(in));
  EXPECT_FALSE(*in.ReadBool());  // game over
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(in.ReadText(256).ok());
  ASSERT_TRUE(in.ReadFloat().ok());
  ASSERT_TRUE(in.ReadBool().ok());
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(in.ReadInt32().ok());
  EXPECT_FLOAT_EQ(*in.ReadFloat(), profile->get_CollectionTime());
  RunStatistics stats;
  ASSERT_TRUE(stats.Read(in));
  EXPECT_EQ(stats.get_Day(), 1);
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(SaveGameTest, ACutOrFlippedSaveIsSetAsideAndNothingLoads) {
  StartSavedDay();
  const std::size_t members = session->get_Registry().GetList(false).size();
  const std::u16string body = session->get_Presenter()->get_RawText();
  auto expectRejected = [&](const std::vector<std::uint8_t>& file) {
    ASSERT_FALSE(engine::WriteFileAtomic(profile->get_SavePath(), file));
    profile->set_ContinueSaved(true);
    EXPECT_FALSE(profile->LoadAll(session, ProfileStore::kSaveFileName));
    EXPECT_FALSE(profile->get_ContinueSaved());
    EXPECT_FALSE(fs::exists(profile->get_SavePath()));
    EXPECT_TRUE(fs::exists(Rejected()));
    EXPECT_FALSE(profile->CheckSaveFile());  // no continue on offer
    EXPECT_EQ(session->get_Registry().GetList(false).size(), members);
    EXPECT_EQ(session->get_Presenter()->get_RawText(), body);
  };
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut);
    expectRejected(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
  }
  std::mt19937 rng(7);
  for (int i = 0; i < 64; ++i) {
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng);
    SCOPED_TRACE(testing::Message() << "flip at " << at);
    auto flipped = bytes;
    flipped[at] ^= static_cast<std::uint8_t>(1u << (i % 8));
    expectRejected(flipped);
  }
}

TEST_F(SaveGameTest, AWellFormedFileWithAMisplacedValueLoadsNothing) {
  StartSavedDay();
  std::span<const std::uint8_t> payload;
  ASSERT_EQ(SaveFile::Unwrap(bytes, payload), SaveFile::Status::Ok);
  // The same values with the last one dropped: the checksum agrees, the stream does not.
  std::vector<std::uint8_t> shorter(payload.begin(), payload.end() - 5);
  ASSERT_FALSE(SaveFile::Write(profile->get_SavePath(), shorter));
  const std::size_t members = session->get_Registry().GetList(false).size();
  const int day = profile->get_Day();
  EXPECT_FALSE(profile->LoadAll(session, ProfileStore::kSaveFileName));
  EXPECT_EQ(session->get_Registry().GetList(false).size(), members);
  EXPECT_EQ(profile->get_Day(), day);
  EXPECT_TRUE(fs::exists(Rejected()));
}

// Every block of the save reads before any is applied: a file whose last session block
// (the event manager's) does not read leaves the store, the supplies and the family as
// they are, though the blocks before it read well.
TEST_F(SaveGameTest, ASaveFailingInItsLastSessionBlockTouchesNothingLive) {
  StartSavedDay();
  engine::BinaryWriter writer;
  writer.WriteInt32(SettingsManager::SaveVersion);
  profile->WriteHead(writer);
  session->get_Presenter()->SaveState(writer);
  session->get_Supplies().Save(writer);
  session->get_Registry().Save(writer);
  writer.WriteInt32(7);  // the event manager's block opens with a text
  ASSERT_FALSE(SaveFile::Write(profile->get_SavePath(), writer.data()));
  // The live game has moved on from what the file holds.
  profile->set_Day(profile->get_Day() + 5);
  session->get_Supplies().set_StockA(session->get_Supplies().get_StockA() + 3.0f);
  const int day = profile->get_Day();
  const float stock = session->get_Supplies().get_StockA();
  const std::size_t members = session->get_Registry().GetList(false).size();
  const std::size_t items = profile->get_Items().size();
  profile->set_ContinueSaved(true);
  EXPECT_FALSE(profile->LoadAll(session, ProfileStore::kSaveFileName));
  EXPECT_EQ(profile->get_Day(), day);
  EXPECT_EQ(session->get_Supplies().get_StockA(), stock);
  EXPECT_EQ(session->get_Registry().GetList(false).size(), members);
  EXPECT_EQ(profile->get_Items().size(), items);
  EXPECT_TRUE(fs::exists(Rejected()));
}

TEST_F(SaveGameTest, SavingTwiceKeepsOneFileWithTheSecondState) {
  StartSavedDay();
  profile->set_Day(9);
  ASSERT_TRUE(profile->Save(session));
  engine::FileWriteQueue::Wait(profile->get_SavePath());
  ASSERT_EQ(SaveFile::ReadVersion(profile->get_SavePath()), SettingsManager::SaveVersion);
  std::vector<std::uint8_t> file;
  std::span<const std::uint8_t> payload;
  ASSERT_EQ(SaveFile::Read(profile->get_SavePath(), file, payload), SaveFile::Status::Ok);
  engine::BinaryReader in(payload);
  in.ReadInt32();
  in.ReadText(100);
  in.ReadText(100);
  in.ReadInt32();
  in.ReadInt32();
  in.ReadBool();
  in.ReadBool();
  EXPECT_EQ(*in.ReadInt32(), 9);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(profile->get_SavePath().parent_path())) {
    if (entry.path().filename() == profile->get_SavePath().filename()) ++files;
  }
  EXPECT_EQ(files, 1);
}

// The event pools of a continued game are filled while its saved rows are in the store,
// so the scenario folder it was started with is there again and its events are found.
TEST_F(SaveGameTest, AContinuedScenarioGameFindsItsScenarioEvents) {
  NewRun(FamilyKit());
  profile->set_ExtraEventsFolder(std::u16string(sim_names::kScenarioEventsFolder));
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  const EventAsset* current = session->get_Events().get_CurrentEvent();
  ASSERT_NE(current, nullptr);
  const std::u16string currentId = current->get_Id();
  const std::size_t scenarioLeft = session->get_Events().get_ScenarioEvents().size();
  ASSERT_NE(EventManager::FindInList(session->get_Events().get_ScenarioEvents(), u"scenario_rations"), nullptr);
  DropShelter();

  profile->ClearRunData();  // as the menu does before a continue
  profile->set_ContinueSaved(true);
  ASSERT_NE(StartShelter(), nullptr);
  EXPECT_FALSE(session->get_IsNewGame());
  EXPECT_EQ(profile->get_ExtraEventsFolder(), sim_names::kScenarioEventsFolder);
  const EventAsset* restored = session->get_Events().get_CurrentEvent();
  EXPECT_EQ(restored != nullptr ? restored->get_Id() : std::u16string(), currentId);
  EXPECT_EQ(session->get_Events().get_ScenarioEvents().size(), scenarioLeft);
  EXPECT_NE(EventManager::FindInList(session->get_Events().get_ScenarioEvents(), u"scenario_rations"), nullptr);
}

// A save can be whole and checked and still hold a stock no game reaches (edited, or
// written by a build with a fault): continuing it must fail like a damaged file, not
// hang the day's display refresh.
TEST_F(SaveGameTest, ACheckedSaveWithAnImpossibleStockIsSetAside) {
  StartSavedDay();
  const int day = profile->get_Day();
  const std::size_t members = session->get_Registry().GetList(false).size();
  for (float stock : {std::numeric_limits<float>::infinity(), 3e9f, -1.0f}) {
    for (bool stockA : {true, false}) {
      SCOPED_TRACE(testing::Message() << stock << (stockA ? " in stock A" : " in stock B"));
      SuppliesManager& supplies = session->get_Supplies();
      const float keptA = supplies.get_StockA(), keptB = supplies.get_StockB();
      (stockA ? supplies.set_StockA(stock) : supplies.set_StockB(stock));
      ASSERT_TRUE(profile->Save(session));
      engine::FileWriteQueue::Wait(profile->get_SavePath());
      ASSERT_EQ(SaveFile::ReadVersion(profile->get_SavePath()), SettingsManager::SaveVersion) << "a checked file";
      supplies.set_StockA(keptA), supplies.set_StockB(keptB);
      profile->set_ContinueSaved(true);
      EXPECT_FALSE(profile->LoadAll(session, ProfileStore::kSaveFileName));
      EXPECT_TRUE(fs::exists(Rejected()));
      EXPECT_EQ(supplies.get_StockA(), keptA);
      EXPECT_EQ(supplies.get_StockB(), keptB);
      EXPECT_EQ(profile->get_Day(), day);
      EXPECT_EQ(session->get_Registry().GetList(false).size(), members);
    }
  }
}

// Counters and days a game cannot reach would overflow in the next night's sums; a checked
// save holding one is set aside like a damaged one, and the live game keeps its own. Each
// row saves from a shelter of its own, so no row's load can decide the next one's.
TEST_F(SaveGameTest, ACheckedSaveWithACounterNoGameReachesIsSetAside) {
  using Set = std::function<void(SessionManager&, ProfileStore&, int)>;
  auto member = [](SessionManager& s) { return s.get_Registry().GetList(false).front(); };
  const struct Row {
    const char* what;
    Set set;
  } rows[] = {
      {"a member's drain level", [&](SessionManager& s, ProfileStore&, int v) { member(s)->set_DrainLevel(v); }},
      {"a member's critical count", [&](SessionManager& s, ProfileStore&, int v) { member(s)->set_CriticalCount(v); }},
      {"a member's day limit", [&](SessionManager& s, ProfileStore&, int v) { member(s)->set_DayLimit(v); }},
      {"the journal's countdown", [](SessionManager& s, ProfileStore&, int v) { s.get_Events().StartCountdownWith(v); }},
      {"the day", [](SessionManager&, ProfileStore& p, int v) { p.set_Day(v); }},
  };
  for (const Row& row : rows) {
    for (int value : {std::numeric_limits<int>::min(), CharacterStats::kMaxSavedCounter + 1}) {
      SCOPED_TRACE(testing::Message() << row.what << " " << value);
      StartSavedDay();
      const int day = profile->get_Day();
      row.set(*session, *profile, value);
      ASSERT_TRUE(profile->Save(session));
      engine::FileWriteQueue::Wait(profile->get_SavePath());
      ASSERT_EQ(SaveFile::ReadVersion(profile->get_SavePath()), SettingsManager::SaveVersion) << "a checked file";
      profile->set_Day(day);
      const std::size_t members = session->get_Registry().GetList(false).size();
      profile->set_ContinueSaved(true);
      EXPECT_FALSE(profile->LoadAll(session, ProfileStore::kSaveFileName));
      EXPECT_TRUE(fs::exists(Rejected()));
      EXPECT_EQ(profile->get_Day(), day);
      EXPECT_EQ(session->get_Registry().GetList(false).size(), members);
      DropShelter();
    }
  }
}

// A child process saves the running game over and over; killed at random moments, it
// leaves a file that is whole and loads, every time.
TEST_F(SaveGameTest, AKilledSaveLeavesAWholeFile) {
  StartSavedDay();
  // A forked child has no writer thread: the parent's ends here, the child starts its own.
  engine::FileWriteQueue::Stop();
  std::mt19937 rng(99);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int day = 2;; ++day) {
        profile->set_Day(day);
        profile->Save(session);
        engine::FileWriteQueue::Wait(profile->get_SavePath());  // every day reaches the disk
      }
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(1000, 30000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::uint8_t> file;
    std::span<const std::uint8_t> payload;
    ASSERT_EQ(SaveFile::Read(profile->get_SavePath(), file, payload), SaveFile::Status::Ok);
    engine::BinaryReader probe(payload);
    ASSERT_EQ(*probe.ReadInt32(), SettingsManager::SaveVersion);
  }
}

// The frame hands the write over and goes on; the listeners hear of the save once the
// file is whole on the disk, on the main thread, in a later frame.
TEST_F(SaveGameTest, SavedIsRaisedByTheFrameLoopOnceTheFileIsOnTheDisk) {
  StartSavedDay();
  Step();  // the day's own save is reported
  std::vector<std::pair<int, std::thread::id>> raised;
  profile->get_Saved().AddListener([&](const fs::path& path) {
    EXPECT_EQ(path, profile->get_SavePath());
    EXPECT_EQ(SaveFile::ReadVersion(path), SettingsManager::SaveVersion);  // already whole
    raised.emplace_back(engine::Time::frameCount(), std::this_thread::get_id());
  });
  profile->set_Day(5);
  const int savedIn = engine::Time::frameCount();
  ASSERT_TRUE(profile->Save(session));
  EXPECT_TRUE(raised.empty());  // not from inside Save
  engine::FileWriteQueue::Wait(profile->get_SavePath());
  EXPECT_TRUE(raised.empty());  // nor from the writer thread
  Step();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_GT(raised[0].first, savedIn);
  EXPECT_EQ(raised[0].second, std::this_thread::get_id());
  // What the listener is told of is what was written.
  std::vector<std::uint8_t> file;
  std::span<const std::uint8_t> payload;
  ASSERT_EQ(SaveFile::Read(profile->get_SavePath(), file, payload), SaveFile::Status::Ok);
  const auto told = profile->get_LastSavedPayload();
  EXPECT_TRUE(std::equal(payload.begin(), payload.end(), told.begin(), told.end()));
}

// Saves one after the other: whichever of them were dropped on the way, the last state is
// the one on the disk and the last one reported.
TEST_F(SaveGameTest, ALaterSaveWinsOverOneThatHasNotStarted) {
  StartSavedDay();
  Step();
  int raised = 0;
  int lastReported = 0;
  profile->get_Saved().AddListener([&](const fs::path&) {
    ++raised;
    engine::BinaryReader in(profile->get_LastSavedPayload());
    in.ReadInt32();
    in.ReadText(100);
    in.ReadText(100);
    for (int i = 0; i < 2; ++i) in.ReadInt32();
    in.ReadBool();
    in.ReadBool();
    lastReported = in.ReadInt32().value_or(-1);
  });
  for (int day = 2; day <= 40; ++day) {
    profile->set_Day(day);
    ASSERT_TRUE(profile->Save(session));
  }
  engine::FileWriteQueue::Wait(profile->get_SavePath());
  Step();
  EXPECT_GE(raised, 1);
  EXPECT_EQ(lastReported, 40);
  ASSERT_TRUE(profile->CheckSaveFile());
  DropShelter();
  profile->ClearRunData();
  profile->set_ContinueSaved(true);
  ASSERT_NE(StartShelter(), nullptr);
  EXPECT_EQ(profile->get_Day(), 40);
}

// The end of a game deletes the file right after the last save: no write may bring it back.
TEST_F(SaveGameTest, ASaveThenAnImmediateDeleteLeavesNoFile) {
  StartSavedDay();
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(profile->Save(session));
    if (round % 2 == 1) {
      ASSERT_TRUE(profile->Save(session));  // one running, one queued
    }
    profile->DeleteSaveFile();
    EXPECT_FALSE(fs::exists(profile->get_SavePath()));
    engine::FileWriteQueue::WaitAll();
    Step();
    EXPECT_FALSE(fs::exists(profile->get_SavePath()));
  }
}

// A write that fails is logged on the main thread and reported to nobody.
TEST_F(SaveGameTest, AFailedWriteIsLoggedAndNotReported) {
  StartSavedDay();
  Step();
  int raised = 0;
  profile->get_Saved().AddListener([&](const fs::path&) { ++raised; });
  std::vector<std::pair<std::string, std::thread::id>> errors;
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) errors.emplace_back(message, std::this_thread::get_id());
  });
  // A folder in place of the file cannot be renamed over.
  const fs::path path = profile->get_SavePath();
  fs::remove(path);
  fs::create_directories(path / "child");
  ASSERT_TRUE(profile->Save(session));
  engine::FileWriteQueue::Wait(path);
  EXPECT_TRUE(errors.empty());  // not from the writer thread
  Step();
  engine::Debug::RemoveListener(token);
  fs::remove_all(path);
  EXPECT_EQ(raised, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].first.find("saving the game failed"), std::string::npos);
  EXPECT_EQ(errors[0].second, std::this_thread::get_id());
}

}  // namespace
}  // namespace session_test
