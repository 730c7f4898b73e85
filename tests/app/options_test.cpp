// Command-line options of the game executable.
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

TEST(RunOptions, ParsesTheKnownOptionsAndRefusesTheRest) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    bool ok;
    bool headless;
    std::optional<int> frames;
    bool help;
  };
  const std::vector<Row> rows = {
      {"nothing", {}, true, false, std::nullopt, false},
      {"headless with frames", {"--headless", "--frames", "60"}, true, true, 60, false},
      {"frames with equals", {"--frames=5"}, true, false, 5, false},
      {"zero frames", {"--frames", "0"}, true, false, 0, false},
      {"help", {"--help"}, true, false, std::nullopt, true},
      {"short help", {"-h"}, true, false, std::nullopt, true},
      {"unknown option", {"--fullscreen"}, false, false, std::nullopt, false},
      {"frames without a number", {"--frames"}, false, false, std::nullopt, false},
      {"negative frames", {"--frames", "-1"}, false, false, std::nullopt, false},
      {"frames not a number", {"--frames", "12x"}, false, false, std::nullopt, false},
      {"frames too large", {"--frames", "99999999999999"}, false, false, std::nullopt, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ParsedOptions parsed = ParseOptions(row.arguments);
    EXPECT_EQ(parsed.ok(), row.ok) << parsed.error;
    if (!row.ok) continue;
    EXPECT_EQ(parsed.options.headless, row.headless);
    EXPECT_EQ(parsed.options.frames, row.frames);
    EXPECT_EQ(parsed.options.help, row.help);
  }
}

TEST(RunOptions, HeadlessRunsStopByThemselves) {
  RunOptions options;
  EXPECT_TRUE(RunsHeadless(options, false));
  EXPECT_FALSE(RunsHeadless(options, true));
  EXPECT_EQ(FramesToRun(options, true), kDefaultHeadlessFrames);
  EXPECT_EQ(FramesToRun(options, false), std::nullopt);
  options.frames = 7;
  EXPECT_EQ(FramesToRun(options, true), 7);
  options.headless = true;
  EXPECT_TRUE(RunsHeadless(options, true));
}

TEST(RunOptions, UsageListsEveryOption) {
  const std::string usage = UsageText("shelter");
  for (const char* option : {"--headless", "--frames", "--help"}) {
    SCOPED_TRACE(option);
    EXPECT_NE(usage.find(option), std::string::npos);
  }
}

}  // namespace
