/*
 * Drives the achievement store and checks what it leaves behind in the live preferences, the saved
 * preferences file, the local social platform and the analytics events. Most tests write
 * preferences directly to set up a state, call the store, then read one or more of those places
 * back. The fixture resets the social platform around each test, while tests that count events
 * clear them first. Dates, scores and typed preference reads are checked through static functions,
 * and screenshots through real files in the data folder.
 */
#include "framework/achievement_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/file_io.h"
#include "engine/game_object.h"
#include "engine/application.h"
#include "engine/platform/analytics.h"
#include "engine/platform/social_platform.h"
#include "engine/player.h"
#include "engine/player_prefs.h"
#include "engine/render/png_writer.h"
#include "engine/screen.h"
#include "framework/framework_names.h"
#include "framework/game_center_helper.h"
#include "framework/prefs_util.h"
#include "framework/settings_manager.h"

namespace {

using engine::PlayerPrefs;
using namespace std::chrono;

// Members are built before SetUp runs, player ahead of store, and are destroyed in reverse order
// after TearDown. The store therefore never outlives the player.
class AchievementStoreTest : public testing::Test {
 protected:
  void SetUp() override { engine::Social::Reset(); }
  // The environment variable belongs to the whole process, so it is removed after every test.
  // Otherwise a refused sign-in would carry over into the tests that follow.
  void TearDown() override {
    engine::Social::Reset();
    ::unsetenv("SHELTER_SOCIAL_AUTH");
  }

  // Looked up on each call because a test may reset the platform midway. The cast to a reference
  // throws if another kind of platform is active, which fails the test.
  engine::LocalSocialPlatform& Platform() {
    return dynamic_cast<engine::LocalSocialPlatform&>(*engine::Social::Active());
  }

  engine::Player player;
  AchievementStore store;
};

// What a restart would find: the preferences file as saved.
nlohmann::json SavedPrefs() {
  // A missing file counts as an empty object. Text that does not parse gives a discarded value
  // instead of an exception, and contains() answers false on it.
  const auto text = engine::ReadFile(engine::Application::persistentDataPath() / PlayerPrefs::FileName());
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
}

TEST_F(AchievementStoreTest, PrefWritesSaveAtOnceWhileDigitFlagsWaitForTheNextSave) {
  store.SetPref(u"int", 5);
  store.SetPref(u"text", engine::Value(u"ab"));
  store.AddToPref(u"text", engine::Value(u"c"));
  // The key does not exist yet, so the sum starts from zero and gives 1.5; for the text above,
  // adding means appending.
  store.AddToPref(u"float", 1.5f);
  store.SetPref(u"bool", true);  // not a preference type: nothing is written
  store.SetDigitFlag(u"flags", 2);
  store.SetSingleDigitFlag(u"single", 1);
  // Flag 2 is the third decimal digit, 10^2 = 100. The live value is already there, although the
  // file checked below does not have it yet.
  EXPECT_EQ(PlayerPrefs::GetInt(u"flags"), 100);
  EXPECT_EQ(PlayerPrefs::GetString(u"text"), u"abc");
  EXPECT_EQ(PlayerPrefs::GetFloat(u"float"), 1.5f);

  nlohmann::json saved = SavedPrefs();
  EXPECT_TRUE(saved.contains("int"));
  EXPECT_TRUE(saved.contains("text"));
  EXPECT_TRUE(saved.contains("float"));
  EXPECT_FALSE(saved.contains("bool"));
  EXPECT_FALSE(saved.contains("flags"));
  EXPECT_FALSE(saved.contains("single"));

  store.SetPref(u"int", 6);  // the next save takes the flags along
  saved = SavedPrefs();
  EXPECT_TRUE(saved.contains("flags"));
  EXPECT_TRUE(saved.contains("single"));

  store.SetDigitFlag(u"later", 1);
  store.DeleteAllPrefs();  // waits for the next save too
  // The file still holds the old values because the deletion has so far touched only the live
  // preferences.
  EXPECT_TRUE(SavedPrefs().contains("int"));
  // Set again because the deletion dropped the first one; only a flag set after it can show up in
  // the next save.
  store.SetDigitFlag(u"later", 1);
  store.SetPref(u"bool", true);  // writes nothing, yet saves what is pending
  saved = SavedPrefs();
  EXPECT_FALSE(saved.contains("int"));
  EXPECT_TRUE(saved.contains("later"));
}

TEST_F(AchievementStoreTest, DigitFlags) {
  store.SetDigitFlag(u"f", 3);
  store.SetDigitFlag(u"f", 3);  // an already set flag is left alone
  store.SetDigitFlag(u"f", 0);
  // Flags 3 and 0 give 10^3 + 10^0 = 1001. Adding flag 3 twice would have given 2001.
  EXPECT_EQ(PlayerPrefs::GetInt(u"f"), 1001);
  PlayerPrefs::SetInt(u"v", 20);
  // In 20 the tens digit is 2: any digit other than zero counts as set, not just 1.
  EXPECT_TRUE(store.IsDigitFlagSet(u"v", 1));
  EXPECT_FALSE(store.IsDigitFlagSet(u"v", 0));
  EXPECT_FALSE(store.IsDigitFlagSet(u"v", 2));
  PlayerPrefs::SetInt(u"n", -11);
  EXPECT_FALSE(store.IsDigitFlagSet(u"n", 0));
  // A negative value does not even equal itself here, though -11 is exactly what is stored.
  EXPECT_FALSE(store.PrefEquals(u"n", -11));
  store.SetDigitFlag(u"n", 1);  // a negative value holds no flags
  // Counting starts over from zero, so the result is 10 and not -11 + 10 = -1.
  EXPECT_EQ(PlayerPrefs::GetInt(u"n"), 10);
  EXPECT_TRUE(store.PrefEquals(u"n", 10));
}

TEST_F(AchievementStoreTest, OnlyTheLargestIntMeansUnlocked) {
  PlayerPrefs::SetInt(u"ACH_A", 2147483647);
  // One below the largest int, so a merely large value must not pass for an unlock.
  PlayerPrefs::SetInt(u"ACH_B", 2147483646);
  EXPECT_TRUE(store.IsAchievementUnlocked(u"ACH_A"));
  EXPECT_FALSE(store.IsAchievementUnlocked(u"ACH_B"));
  EXPECT_FALSE(store.IsAchievementUnlocked(u"ACH_C"));
  store.LockAchievement(u"ACH_A");
  EXPECT_EQ(PlayerPrefs::GetInt(u"ACH_A"), 0);
}

TEST_F(AchievementStoreTest, UnlockReportsAndSendsOnce) {
  engine::Analytics::ClearSentEvents();
  store.UnlockAchievement(u"ACH_A");
  store.UnlockAchievement(u"ACH_A");
  EXPECT_TRUE(store.IsAchievementUnlocked(u"ACH_A"));
  ASSERT_EQ(Platform().achievements().size(), 1u);
  EXPECT_EQ(Platform().achievements()[0].percentCompleted, 100.0);
  // The second unlock finds the marker already set and sends no further event.
  ASSERT_EQ(engine::Analytics::SentEvents().size(), 1u);
  EXPECT_EQ(engine::Analytics::SentEvents()[0].name, u"ACH_A");
  // The stand-in keeps its record in the persistent folder.
  EXPECT_TRUE(engine::ReadFile(engine::Application::persistentDataPath() /
                               engine::LocalSocialPlatform::kReportFileName)
                  .has_value());
}

TEST_F(AchievementStoreTest, ProgressReportsAtHalfAndUnlocksAtTheTargetOnce) {
  const auto lastPercent = [&] { return Platform().achievements().back().percentCompleted; };
  PlayerPrefs::SetInt(u"stat", 4);
  // 4 + 1 = 5 reaches half of 10, so 50 percent is reported without being forced.
  EXPECT_EQ(store.AddProgress(u"ACH_P", u"stat", 1, 10, false, false), 5);
  EXPECT_DOUBLE_EQ(lastPercent(), 50.0);
  const std::size_t reports = Platform().achievements().size();
  EXPECT_EQ(store.AddProgress(u"ACH_P", u"stat", 1, 10, false, false), 6);
  EXPECT_DOUBLE_EQ(lastPercent(), 50.0);  // not crossed, not forced: nothing reported
  EXPECT_EQ(store.AddProgress(u"ACH_P", u"stat", 2, 10, true, false), 8);
  // The percentage comes from the amount just added, 2 of 10, and not from the new total of 8.
  EXPECT_DOUBLE_EQ(lastPercent(), 20.0);  // forced: the amount is reported
  // 8 + 10 would be 18, but the stored and returned value stops at the target of 10.
  EXPECT_EQ(store.AddProgress(u"ACH_P", u"stat", 10, 10, false, true), 10);
  EXPECT_TRUE(store.IsAchievementUnlocked(u"ACH_P"));
  EXPECT_DOUBLE_EQ(lastPercent(), 100.0);
  // Once the achievement is unlocked the statistic no longer moves, not even when a report is
  // forced.
  EXPECT_EQ(store.AddProgress(u"ACH_P", u"stat", 5, 10, true, false), 10);  // frozen
  EXPECT_EQ(PlayerPrefs::GetInt(u"stat"), 10);
  // Later reports updated the platform's existing entry for this achievement, so the number of
  // entries has not grown.
  EXPECT_EQ(Platform().achievements().size(), reports);

  PlayerPrefs::SetInt(u"odd", 0);
  store.AddProgress(u"ACH_ODD", u"odd", 1, 3, false, false);
  // 1 of 3 lies below one half, yet it is reported unforced. That fits a half mark in whole
  // numbers, where 3 / 2 = 1.
  EXPECT_NEAR(Platform().achievements().back().percentCompleted, 33.333, 1e-3);
}

TEST_F(AchievementStoreTest, NothingIsReportedWhileNotAuthenticated) {
  ::setenv("SHELTER_SOCIAL_AUTH", "0", 1);
  // SetUp reset the platform before the variable was set, so a second reset makes it start under
  // the refusal.
  engine::Social::Reset();
  engine::Analytics::ClearSentEvents();
  EXPECT_FALSE(store.IsGameCenterReady());
  store.UnlockAchievement(u"ACH_A");
  store.ReportScore(u"board", 12);
  store.ActivateGameCenter();  // sign-in is refused by the setting
  EXPECT_FALSE(GameCenterHelper::IsAuthenticated());
  store.SubmitIntRecord(u"rec", 3, year(2018) / March / 15, u"board");
  EXPECT_TRUE(Platform().achievements().empty());
  EXPECT_TRUE(Platform().scores().empty());
  EXPECT_EQ(engine::Analytics::SentEvents().size(), 1u);  // the unlock's event is still sent
}

TEST_F(AchievementStoreTest, GoalSetsUnlockOnceModesTwoThreeAndFourAreWonAtOneDifficulty) {
  engine::GameObject* object = engine::GameObject::Create("managers");
  // CheckProgressAchievements is static and is handed no store, so a SettingsManager has to exist
  // first. The unlocks are then read through its store, not through the fixture's.
  AchievementStore& shared = object->AddComponent<SettingsManager>()->get_Achievements();
  const std::u16string normalKey(framework_names::kGoalSetKeys[1]);
  AchievementStore::CheckProgressAchievements(2, 3);
  AchievementStore::CheckProgressAchievements(2, 3);
  // The first argument is the difficulty and the second the mode, whose number picks the digit:
  // mode 3 gives 10^3 = 1000. Winning it twice changes nothing.
  EXPECT_EQ(PlayerPrefs::GetInt(normalKey), 1000);
  AchievementStore::CheckProgressAchievements(1, 2);  // another difficulty does not count
  AchievementStore::CheckProgressAchievements(2, 4);
  // Modes 3 and 4 make 11000 and the digit for mode 2 is still zero, so the set is incomplete.
  EXPECT_FALSE(shared.IsAchievementUnlocked(framework_names::kGoalSetAchievements[1]));
  AchievementStore::CheckProgressAchievements(2, 2);
  // Mode 2 adds 100 to 11000, and with all three digits set the achievement unlocks.
  EXPECT_EQ(PlayerPrefs::GetInt(normalKey), 11100);
  EXPECT_TRUE(shared.IsAchievementUnlocked(framework_names::kGoalSetAchievements[1]));
  EXPECT_FALSE(shared.IsAchievementUnlocked(framework_names::kGoalSetAchievements[0]));
  EXPECT_FALSE(shared.IsAchievementUnlocked(framework_names::kGoalSetAchievements[2]));
}

TEST_F(AchievementStoreTest, SyncTakesPlatformUnlocksAndReportsLocalOnes) {
  PlayerPrefs::SetInt(u"ACH_LOCAL", AchievementStore::kUnlockedMarker);
  engine::Analytics::ClearSentEvents();
  // One entry for each case: finished on the platform, unlocked only locally, and open on both
  // sides.
  store.SyncAchievements({{u"ACH_DONE", 100.0, true}, {u"ACH_LOCAL", 10.0, false}, {u"ACH_OPEN", 10.0, false}});
  EXPECT_TRUE(store.IsAchievementUnlocked(u"ACH_DONE"));
  EXPECT_FALSE(store.IsAchievementUnlocked(u"ACH_OPEN"));
  EXPECT_TRUE(SavedPrefs().contains("ACH_DONE"));  // taken over and saved at once
  ASSERT_EQ(Platform().achievements().size(), 1u);  // only the local unlock is reported
  EXPECT_EQ(Platform().achievements()[0].id, u"ACH_LOCAL");
  EXPECT_EQ(Platform().achievements()[0].percentCompleted, 100.0);
  // Syncing copies states that were earned earlier, so unlike UnlockAchievement it sends no event.
  EXPECT_TRUE(engine::Analytics::SentEvents().empty());
}

TEST_F(AchievementStoreTest, RecordsKeepTheBestWithItsDateAndReachTheBoard) {
  const year_month_day first = year(2018) / March / 15;
  const year_month_day second = year(2018) / April / 1;
  const year_month_day third = year(2019) / January / 2;
  store.SetRecordValues(u"run", first, u"", 50.0f);
  // Lower is better: 40 replaces 50 and brings its own date along.
  store.SetRecordValues(u"run", second, u"", 40.0f);
  store.SetRecordValues(u"run", third, u"", 40.0f);  // equal never replaces
  float best = 0.0f;
  std::optional<year_month_day> date;
  EXPECT_TRUE(store.GetRecord(u"run", best, date));
  EXPECT_EQ(best, 40.0f);
  EXPECT_EQ(date, second);
  // The count covers every submitted value, including the equal one that left the record alone.
  EXPECT_EQ(PlayerPrefs::GetInt(AchievementStore::GetRecordCountKey(u"run")), 3);

  store.SubmitIntRecord(u"days", 12, first, u"days_board");
  store.SubmitIntRecord(u"days", 9, second, u"days_board");
  EXPECT_TRUE(store.GetRecord(u"days", best, date));
  // Whole-number records are read back through the same float interface.
  EXPECT_EQ(best, 9.0f);
  store.SetRecordValues(u"time", first, framework_names::kSwappedBoardA, 12.345f);
  ASSERT_EQ(Platform().scores().size(), 3u);
  EXPECT_EQ(Platform().scores()[0].score, 12);
  EXPECT_EQ(Platform().scores()[1].score, 9);
  // A score submitted for board A arrives on board B, so callers must not expect the name they
  // passed in.
  EXPECT_EQ(Platform().scores()[2].board, framework_names::kSwappedBoardB);
  // Float records are sent in hundredths, while the whole numbers above went out unscaled as 12
  // and 9.
  EXPECT_EQ(Platform().scores()[2].score, 1234);
  EXPECT_FALSE(store.GetRecord(u"none", best, date));
}

TEST(AchievementStoreRecords, ScoresRoundHalvesToEvenAndDatesRoundTrip) {
  // 12.345 * 100 is 1234.5 in float arithmetic, and the tie goes to the even 1234; 1235.5 goes up
  // to 1236 by the same rule.
  EXPECT_EQ(AchievementStore::RecordScore(12.345f), 1234);
  EXPECT_EQ(AchievementStore::RecordScore(12.355f), 1236);
  EXPECT_EQ(AchievementStore::RecordScore(0.125f), 12);
  // Year * 10000 + month * 100 + day, so 20180000 + 300 + 15, which also sorts by date as a plain
  // number.
  EXPECT_EQ(AchievementStore::EncodeDate(year(2018) / March / 15), 20180315);
  EXPECT_EQ(AchievementStore::DecodeDate(20180315), year(2018) / March / 15);
  EXPECT_FALSE(AchievementStore::DecodeDate(0).has_value());
  // Month 13 and day 40 do not form a date, so decoding gives nothing rather than wrapping into
  // the next year.
  EXPECT_FALSE(AchievementStore::DecodeDate(20181340).has_value());
}

TEST_F(AchievementStoreTest, CharacterChoicesNeedAKnownNameAndAnUnlockedEntry) {
  const std::u16string family = u"Ted";
  EXPECT_FALSE(AchievementStore::GetCharacterKey(&family).empty());
  const std::u16string stranger = u"Nobody";
  EXPECT_TRUE(AchievementStore::GetCharacterKey(&stranger).empty());
  EXPECT_TRUE(AchievementStore::GetCharacterKey(nullptr).empty());
  store.SaveCharacterChoice(u"Ted", u"hat");
  // Saving does not need the entry to be unlocked. The lock is checked on loading, so the same
  // saved choice appears once the marker is set.
  EXPECT_FALSE(store.LoadCharacterChoice(u"Ted").has_value());  // the entry is locked
  PlayerPrefs::SetInt(u"hat", AchievementStore::kUnlockedMarker);
  EXPECT_EQ(store.LoadCharacterChoice(u"Ted"), u"hat");
  EXPECT_FALSE(store.LoadCharacterChoice(u"Nobody").has_value());
  // An unknown name's choice lands under the empty key; no name may read it back.
  store.SaveCharacterChoice(u"Nobody", u"hat");
  EXPECT_FALSE(store.LoadCharacterChoice(u"Nobody").has_value());
  EXPECT_FALSE(store.LoadCharacterChoice(u"Passer-by").has_value());
}

TEST(PrefsUtil, ReadsTypedDefaults) {
  EXPECT_EQ(PrefsUtil::GetPrefValue<int>(u"missing"), 0);
  EXPECT_EQ(PrefsUtil::GetPrefValue<float>(u"missing"), 0.0f);
  EXPECT_EQ(PrefsUtil::GetPrefValue<std::u16string>(u"missing"), u"");
  // Types the preferences do not hold answer their own default, boxed; none for a
  // reference type.
  PlayerPrefs::SetInt(u"stored", 3);
  EXPECT_EQ(PrefsUtil::GetPref<double>(u"stored"), engine::Value(0.0));
  EXPECT_EQ(PrefsUtil::GetPref<bool>(u"stored"), engine::Value(false));
  EXPECT_TRUE(PrefsUtil::GetPref<engine::GameObject*>(u"stored").IsEmpty());
  PlayerPrefs::SetInt(u"count", 3);
  // Unlike the double and bool reads above, an int read returns the stored number.
  EXPECT_EQ(PrefsUtil::GetPref<int>(u"count"), engine::Value(3));
}

}  // namespace

namespace {

TEST(AchievementScreenshots, CapturesWriteTheFrameUnderTheDataFolderWithoutOverwriting) {
  // No fixture here, so the test keeps its own player alive ahead of the store.
  engine::Player player;
  engine::Screen::SetResolution(64, 48);
  AchievementStore store;
  const std::filesystem::path data = engine::Application::persistentDataPath();
  const std::filesystem::path at = store.CaptureScreenshotAt("shot.png");
  EXPECT_EQ(at, data / "shot.png");
  const std::optional<engine::Image> image = engine::PngWriter::Read(at);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width(), 64);
  EXPECT_EQ(store.CaptureScreenshot("shots/named.png"), data / "shots" / "named.png");
  // A path that climbs out of the data folder is refused with an empty result.
  EXPECT_TRUE(store.CaptureScreenshot("../outside.png").empty());

  const std::filesystem::path first = store.CaptureTimestampedScreenshot("stamped", ".png");
  const std::filesystem::path second = store.CaptureTimestampedScreenshot("stamped", ".png");
  ASSERT_FALSE(first.empty());
  // Both captures can fall within the same second and get the same stamp, yet the second must not
  // replace the first.
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
  // yyyyMMdd-HHmmss.png: fifteen characters before the extension.
  EXPECT_EQ(first.stem().string().size(), 15u) << first;

  store.DeleteScreenshots();
  EXPECT_FALSE(std::filesystem::exists(at));
  // The test clears its two subfolders itself, so nothing is left for later tests to find.
  std::filesystem::remove_all(data / "shots");
  std::filesystem::remove_all(data / "stamped");
}

}  // namespace
