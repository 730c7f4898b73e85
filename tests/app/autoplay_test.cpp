// Runs the autoplay driver the way a tester does and compares what it leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/application.h"

namespace {

namespace fs = std::filesystem;

// The driver is built next to the test binary: <build>/tests/game_tests and
// <build>/tools/autoplay/autoplay.
fs::path AutoplayPath() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path().parent_path() / "tools" / "autoplay" / "autoplay";
}

struct RunResult {
  int status = -1;
  std::string output;
};

// With withErrors the driver's error output is read too (after its standard output).
RunResult RunAutoplay(const std::string& arguments, bool withErrors = false) {
  RunResult run;
  const std::string command = AutoplayPath().string() + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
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

TEST_F(AutoplayTest, BadArgumentsAndAMissingSaveFail) {
  EXPECT_EQ(RunAutoplay("--days").status, 2);
  EXPECT_EQ(RunAutoplay("--bogus").status, 2);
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

}  // namespace
