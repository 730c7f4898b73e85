// Command-line options of the game executable.
#include <gtest/gtest.h>

#include "app/options.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// A table of argument lists, parsed one by one. A refused row is checked for its refusal alone, so
// its expected values after ok are placeholders.
TEST(RunOptions, ParsesTheKnownOptionsAndRefusesTheRest) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    bool ok;
    bool headless;
    // Optional, so that "--frames 0" (a run of zero frames) stays distinct from no option given.
    std::optional<int> frames;
    bool help;
    std::optional<std::string> screenshot;
  };
  // A number must be whole to its last character ("12x" is refused) and fit its type:
  // 99999999999999 is beyond a 32-bit int. "--screenshot --headless" is refused too, so a
  // following option is not swallowed as the file name.
  const std::vector<Row> rows = {
      {"nothing", {}, true, false, std::nullopt, false, std::nullopt},
      {"headless with frames", {"--headless", "--frames", "60"}, true, true, 60, false, std::nullopt},
      {"frames with equals", {"--frames=5"}, true, false, 5, false, std::nullopt},
      {"zero frames", {"--frames", "0"}, true, false, 0, false, std::nullopt},
      {"help", {"--help"}, true, false, std::nullopt, true, std::nullopt},
      {"short help", {"-h"}, true, false, std::nullopt, true, std::nullopt},
      {"unknown option", {"--fullscreen"}, false, false, std::nullopt, false, std::nullopt},
      {"frames without a number", {"--frames"}, false, false, std::nullopt, false, std::nullopt},
      {"negative frames", {"--frames", "-1"}, false, false, std::nullopt, false, std::nullopt},
      {"frames not a number", {"--frames", "12x"}, false, false, std::nullopt, false, std::nullopt},
      {"frames too large", {"--frames", "99999999999999"}, false, false, std::nullopt, false, std::nullopt},
      {"screenshot", {"--headless", "--screenshot", "shot.png"}, true, true, std::nullopt, false, "shot.png"},
      {"screenshot with equals", {"--screenshot=out/shot.png"}, true, false, std::nullopt, false, "out/shot.png"},
      {"screenshot without a file", {"--headless", "--screenshot"}, false, false, std::nullopt, false, std::nullopt},
      {"screenshot with an empty file", {"--screenshot="}, false, false, std::nullopt, false, std::nullopt},
      {"screenshot with an empty argument", {"--screenshot", ""}, false, false, std::nullopt, false, std::nullopt},
      {"screenshot followed by an option", {"--screenshot", "--headless"}, false, false, std::nullopt, false, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ParsedOptions parsed = ParseOptions(row.arguments);
    EXPECT_EQ(parsed.ok(), row.ok) << parsed.error;
    // The parsed options are compared only after a successful parse.
    if (!row.ok) continue;
    EXPECT_EQ(parsed.options.headless, row.headless);
    EXPECT_EQ(parsed.options.frames, row.frames);
    EXPECT_EQ(parsed.options.help, row.help);
    EXPECT_EQ(parsed.options.screenshot, row.screenshot);
  }
}

TEST(RunOptions, ParsesTheTestHooks) {
  // Mixes the two spellings, a separate argument and "=", in one command line, so that one
  // option's value can't be taken for the next option.
  const ParsedOptions parsed =
      ParseOptions({"--screenshot-at", "3:a.png", "--screenshot-at=10:dir/b:c.png", "--start-scene", "Shelter",
                    "--input-script=events.txt", "--size", "1280x720", "--seed", "4294967295", "--version"});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  // The repeated option adds to the list in the order given. The split is at the first colon:
  // "10:dir/b:c.png" is frame 10 and the file "dir/b:c.png".
  EXPECT_EQ(parsed.options.screenshotsAt, (std::vector<ScreenshotAt>{{3, "a.png"}, {10, "dir/b:c.png"}}));
  EXPECT_EQ(parsed.options.startScene, "Shelter");
  EXPECT_EQ(parsed.options.inputScript, "events.txt");
  EXPECT_EQ(parsed.options.size, (std::pair<int, int>{1280, 720}));
  // The largest 32-bit unsigned value, 2^32 - 1; one more, 4294967296, is among the refused rows
  // below.
  EXPECT_EQ(parsed.options.seed, 4294967295u);
  EXPECT_TRUE(parsed.options.version);
  // Zero is a seed like another, not a sign for "unseeded", which is nullopt.
  EXPECT_EQ(ParseOptions({"--seed=0"}).options.seed, 0u);
  EXPECT_EQ(ParseOptions({}).options.seed, std::nullopt) << "unseeded unless asked";

  struct Row {
    std::vector<std::string> arguments;
    // A part of the expected message, searched for as a substring, so the rest of the wording may
    // change.
    const char* error;
  };
  // Frame 0 is refused here, though --frames accepts 0. "8x8" and "99999x720" are well formed but
  // out of range, and get the same message as a malformed size. For --seed, a missing value says
  // "needs a number", while one that is present but doesn't parse or fit says "needs a whole
  // number".
  const std::vector<Row> refused = {
      {{"--screenshot-at", "a.png"}, "FRAME:FILE"},
      {{"--screenshot-at", "0:a.png"}, "FRAME:FILE"},
      {{"--screenshot-at", "2:"}, "FRAME:FILE"},
      {{"--screenshot-at", "x:a.png"}, "FRAME:FILE"},
      {{"--screenshot-at"}, "--screenshot-at needs"},
      {{"--start-scene", "--headless"}, "--start-scene needs a scene name"},
      {{"--input-script="}, "--input-script needs a file name"},
      {{"--size", "1280"}, "WIDTHxHEIGHT"},
      {{"--size", "1280x"}, "WIDTHxHEIGHT"},
      {{"--size", "8x8"}, "WIDTHxHEIGHT"},
      {{"--size", "99999x720"}, "WIDTHxHEIGHT"},
      {{"--seed", "seven"}, "--seed needs a whole number"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--seed", "12.5"}, "--seed needs a whole number"},
      {{"--seed", "4294967296"}, "--seed needs a whole number"},
      {{"--seed="}, "--seed needs a number"},
      {{"--seed", "--headless"}, "--seed needs a number"},
  };
  for (const Row& row : refused) {
    // A row may hold a single argument, so the second is read only when it is there.
    SCOPED_TRACE(row.arguments.front() + (row.arguments.size() > 1 ? " " + row.arguments[1] : ""));
    const ParsedOptions bad = ParseOptions(row.arguments);
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find(row.error), std::string::npos) << bad.error;
  }
}

// The flag means opposite things in the two functions: RunsHeadless turns headless when it is
// false, FramesToRun applies the headless default when it is true. Without that default a headless
// run would have no frame limit.
TEST(RunOptions, HeadlessRunsStopByThemselves) {
  RunOptions options;
  EXPECT_TRUE(RunsHeadless(options, false));
  EXPECT_FALSE(RunsHeadless(options, true));
  EXPECT_EQ(FramesToRun(options, true), kDefaultHeadlessFrames);
  EXPECT_EQ(FramesToRun(options, false), std::nullopt);
  // An explicit count takes precedence over the default, and an explicit headless option over the
  // flag.
  options.frames = 7;
  EXPECT_EQ(FramesToRun(options, true), 7);
  options.headless = true;
  EXPECT_TRUE(RunsHeadless(options, true));
}

// The list is kept by hand: a new option is checked here only once its name is added.
TEST(RunOptions, UsageListsEveryOption) {
  const std::string usage = UsageText("shelter");
  for (const char* option : {"--headless", "--frames", "--screenshot", "--screenshot-at", "--start-scene",
                             "--input-script", "--size", "--seed", "--version", "--help"}) {
    SCOPED_TRACE(option);
    EXPECT_NE(usage.find(option), std::string::npos);
  }
}

}  // namespace
