// Runs the autoplay driver the way a tester does and compares what it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/application.h"
#include "engine/binary_stream.h"
#include "framework/profile_store.h"
#include "framework/save_file.h"
#include "framework/settings_manager.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

fs::path AutoplayPath() { return test_support::BuiltProgram("tools/autoplay/autoplay"); }

using RunResult = test_support::ProgramRun;

// With withErrors the driver's error output is read too (after its standard output).
RunResult RunAutoplay(const std::string& arguments, bool withErrors = false) {
  return test_support::RunProgram(AutoplayPath().string() + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null"));
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int DayLines(const std::string& output) {
  int lines = 0;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines += line.rfind("day ", 0) == 0 ? 1 : 0;
  return lines;
}


// The day a whole, checked save file holds, or none when the file is missing or damaged.
std::optional<int> SavedDay(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  std::span<const std::uint8_t> payload;
  if (SaveFile::Read(path, bytes, payload) != SaveFile::Status::Ok) return std::nullopt;
  engine::BinaryReader in(payload);
  if (in.ReadInt32().value_or(0) != SettingsManager::SaveVersion) return std::nullopt;
  in.ReadText(SaveFile::kMaxTextUnits);
  in.ReadText(SaveFile::kMaxTextUnits);
  in.ReadInt32();
  in.ReadInt32();
  in.ReadBool();
  in.ReadBool();
  const auto day = in.ReadInt32();
  if (!day) return std::nullopt;
  return *day;
}

// Starts `autoplay <arguments...>` with its output thrown away; the child's id.
pid_t StartAutoplay(const std::vector<std::string>& arguments) {
  const std::string program = AutoplayPath().string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return child;
}

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(AutoplayPath())) GTEST_SKIP() << "autoplay is not built";
    dataDir = engine::Application::persistentDataPath();
  }
  fs::path dataDir;
};

TEST_F(AutoplayTest, AContinuedGameStartsFromTheSavedStateFieldForField) {
  const fs::path afterRun = dataDir / "after_run.txt";
  const fs::path afterLoad = dataDir / "after_load.txt";
  const RunResult first = RunAutoplay("--seed 7 --days 4 --dump " + afterRun.string());
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(DayLines(first.output), 4);
  const RunResult resumed = RunAutoplay("--seed 7 --continue --days 0 --dump " + afterLoad.string());
  ASSERT_EQ(resumed.status, 0);
  const std::string saved = ReadAll(afterRun);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved, ReadAll(afterLoad));
}

TEST_F(AutoplayTest, OneSeedPlaysOneGame) {
  const RunResult a = RunAutoplay("--seed 21 --days 3");
  const RunResult b = RunAutoplay("--seed 21 --days 3");
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.output, b.output);
  EXPECT_EQ(DayLines(a.output), 3);
}

TEST_F(AutoplayTest, ContinuingPlaysOnFromTheSavedDay) {
  ASSERT_EQ(RunAutoplay("--seed 3 --days 2").status, 0);
  const RunResult resumed = RunAutoplay("--seed 3 --continue --days 1");
  ASSERT_EQ(resumed.status, 0);
  EXPECT_NE(resumed.output.find("day 3 "), std::string::npos);
}

TEST_F(AutoplayTest, FromTheMenuARunThroughTheHouseBringsItsItemsToTheShelter) {
  const RunResult run = RunAutoplay("--seed 7 --days 2 --from-menu");
  ASSERT_EQ(run.status, 0) << run.output;
  std::size_t at = 0;
  for (const char* phase : {"phase menu: new game, mode 2", "phase level: ", "phase collection", "level: picked ",
                            "level: delivered ", "phase end sequence: ", "phase shelter: back inside, kit: "}) {
    SCOPED_TRACE(phase);
    const std::size_t found = run.output.find(phase, at);
    ASSERT_NE(found, std::string::npos) << run.output;
    at = found;
  }
  EXPECT_EQ(run.output.find("kit: none", at), std::string::npos) << "the delivered items are the shelter's kit";
  EXPECT_EQ(DayLines(run.output), 2);
  // The run goes on to its end (the driver ends a game still going after the asked
  // days) and stops at the run summary.
  for (const char* phase : {"game over on day ", "phase run summary: "}) {
    SCOPED_TRACE(phase);
    const std::size_t found = run.output.find(phase, at);
    ASSERT_NE(found, std::string::npos) << run.output;
    at = found;
  }
}

// The seed fixes the house as well as the days, and the family members standing in it
// are fetched first and live in the shelter afterwards.
TEST_F(AutoplayTest, FromTheMenuOneSeedPlaysOneHouseAndBringsTheFamilyHome) {
  const RunResult run = RunAutoplay("--seed 5 --days 0 --from-menu");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(RunAutoplay("--seed 5 --days 0 --from-menu").output, run.output) << "one seed, one run";

  const std::string picked = "level: picked ";
  const std::size_t family = run.output.find(" (family)\n");
  ASSERT_NE(family, std::string::npos) << run.output;
  const std::size_t line = run.output.rfind(picked, family);
  ASSERT_NE(line, std::string::npos);
  const std::string member = run.output.substr(line + picked.size(), family - line - picked.size());
  EXPECT_EQ(run.output.find(picked), line) << "a family member comes before any item";
  const std::size_t kit = run.output.find("phase shelter: back inside, kit: ", family);
  ASSERT_NE(kit, std::string::npos) << run.output;
  const std::string kitLine = run.output.substr(kit, run.output.find('\n', kit) - kit);
  EXPECT_NE(kitLine.find(" " + member), std::string::npos) << kitLine;
}

TEST_F(AutoplayTest, BadArgumentsAndAMissingSaveFail) {
  EXPECT_EQ(RunAutoplay("--days").status, 2);
  EXPECT_EQ(RunAutoplay("--bogus").status, 2);
  EXPECT_EQ(RunAutoplay("--seed 1 --from-menu --continue --days 1").status, 2);
  EXPECT_NE(RunAutoplay("--seed 1 --continue --days 1").status, 0);
}

// Arguments that do not read whole are refused, never taken as 0 or wrapped round.
TEST_F(AutoplayTest, ArgumentsThatDoNotReadAreRefusedWithAMessage) {
  struct Row {
    const char* arguments;
    const char* mentions;
  } rows[] = {
      {"--seed x --days 1", "--seed"},        {"--seed 1x --days 1", "--seed"},
      {"--seed -1 --days 1", "--seed"},       {"--seed 4294967296 --days 1", "--seed"},
      {"--days abc", "--days"},               {"--days -3", "--days"},
      {"--days 99999999999", "--days"},       {"--days 2.5", "--days"},
      {"--seed 1 --days ''", "--days"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    const RunResult run = RunAutoplay(row.arguments, true);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(row.mentions), std::string::npos) << run.output;
    EXPECT_EQ(DayLines(run.output), 0);
  }
}

// A folder (not empty) where the save file goes: every save of the day fails. The driver
// says so and stops there instead of playing on as if the day were kept.
TEST_F(AutoplayTest, AFailedSaveEndsTheRunWithAnError) {
  fs::create_directories(dataDir / "shelter_save.dat" / "inside");
  const RunResult run = RunAutoplay("--seed 4 --days 3", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("autoplay: saving day"), std::string::npos) << run.output;
  EXPECT_LE(DayLines(run.output), 1) << run.output;
}

// A player's machine can die at any moment of a day, not only inside the write: during
// start-up, the load, the day's pages, the night, the save or the exit. Killed at random
// points of whole days, the game always leaves the day before or the day after, whole and
// loadable.
TEST_F(AutoplayTest, AKillAnywhereInTheDayLeavesTheOldDayOrTheNew) {
  const fs::path save = dataDir / std::u16string(ProfileStore::kSaveFileName);
  // Seed 3 plays well past the days below before its game ends.
  ASSERT_EQ(RunAutoplay("--seed 3 --days 1").status, 0);
  const std::vector<std::string> oneDay = {"--seed", "3", "--continue", "--days", "1"};
  // How long one continued day takes here, start to exit (the quicker of two, as the
  // machine may be busy): the kills fall inside it.
  auto timedDay = [&] {
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(StartAutoplay(oneDay), &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  };
  const auto dayLength = std::min(timedDay(), timedDay());
  int status = 0;
  std::mt19937 rng(2026);
  int killedMidway = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const std::optional<int> before = SavedDay(save);
    ASSERT_TRUE(before.has_value());
    const pid_t child = StartAutoplay(oneDay);
    ASSERT_GT(child, 0);
    const auto wait = std::uniform_int_distribution<long>(0, dayLength.count())(rng);
    ::usleep(static_cast<useconds_t>(wait));
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    killedMidway += WIFSIGNALED(status) ? 1 : 0;
    const std::optional<int> after = SavedDay(save);
    ASSERT_TRUE(after.has_value()) << "the save is missing or damaged after a kill " << wait << " us in";
    EXPECT_TRUE(*after == *before || *after == *before + 1) << "day " << *before << " became " << *after;
    // Whole to the last value: the game continues it.
    EXPECT_EQ(RunAutoplay("--seed 3 --continue --days 0").status, 0);
  }
  EXPECT_GE(killedMidway, 4) << "kills should land inside the day, not after it";
}

}  // namespace
