// The guided first level in the game executable, played from a fresh data folder by a
// script of clicks and keys whose sections wait for the game's log lines: the menu's
// tutorial entry, the steps with their pages, the zones walked into, the items picked
// and delivered, the timed try, and the end sequence's hand-over.
#include <gtest/gtest.h>

#include "app/game_executable.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "engine/application.h"
#include "engine/file_io.h"
#include "support/cat.h"

namespace {

// Walks: a key held for `frames` frames from `from`, in the section's own frames.
std::string Hold(int from, const char* key, int frames) {
  return test_support::Cat(std::to_string(from), " key down ") + key + "\n" + std::to_string(from + frames) +
         " key up " + key + "\n";
}

std::string Tap(int at, const char* key) { return test_support::Cat(std::to_string(at), " key tap ") + key + "\n"; }

std::string Click(int frame, int x, int y) {
  const std::string at = test_support::Cat(" ", std::to_string(x)) + " " + std::to_string(y) + "\n";
  return std::to_string(frame) + " mouse move" + at + std::to_string(frame + 1) + " mouse down 0" + at +
         std::to_string(frame + 2) + " mouse up 0" + at;
}

std::string When(const std::string& text) { return test_support::Cat("when ", text) + "\n"; }

std::string StepLine(int n) { return test_support::Cat("SequenceDirector: step ", std::to_string(n)); }

std::string Step(int n) { return When(StepLine(n)); }

// The character starts at the porch facing the far end of the house, and faces that way
// throughout: it walks forward and back (W, S) and sideways (A, D). The house puts every
// zone and item of the steps where those moves reach them (assets/levels/tutorial.json).
std::string TutorialScript() {
  std::string script;
  // Main page: New game; the scenario page's tutorial entry, at the head of its list; the
  // details page's Start.
  script += Click(120, 512, 418) + Click(160, 512, 578) + Click(210, 712, 104);
  script += Step(2) + Hold(60, "W", 66);                         // into the hall's zone
  script += Step(3) + Hold(30, "W", 12) + Hold(60, "A", 105);    // west into the kitchen
  script += Step(4) + Hold(30, "D", 105) + Hold(150, "W", 144);  // back, then on to the stairs
  script += Step(5) + Hold(30, "S", 85) + Tap(150, "E");         // back to the flashlight
  script += Step(6) + Hold(30, "W", 24) + Tap(80, "E");          // the soup
  script += Step(7) + Hold(30, "W", 24) + Tap(80, "E");          // the water
  // Into the drop-off zone at the shelter door, which delivers what is carried.
  script += Step(10) + Hold(30, "W", 100);
  script += Step(11) + Hold(30, "S", 188) + Hold(240, "D", 38) + Tap(300, "E");  // the radio
  // The timed try: into the corridor and beside it, three items picked on the way up and
  // delivered with the radio; back for two more, delivered; then the character waits in
  // the drop-off zone for the time to run out.
  script += When("GameManager: the collection begins");
  script += Hold(10, "A", 38) + Hold(60, "W", 49) + Hold(125, "D", 18) + Tap(160, "E");
  script += Hold(220, "W", 24) + Tap(270, "E");
  script += Hold(330, "W", 24) + Tap(380, "E");
  script += Hold(440, "A", 18) + Hold(470, "W", 100);
  script += Hold(680, "S", 64) + Hold(760, "D", 18) + Tap(800, "E");
  script += Hold(860, "W", 24) + Tap(910, "E");
  script += Hold(970, "A", 18) + Hold(1000, "W", 58);
  return script;
}

TEST(TutorialRun, TheGuidedLevelRunsFromTheMenuToItsEnd) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the shelter target first";
  const std::filesystem::path data = engine::Application::persistentDataPath();
  const std::filesystem::path scriptFile = data / "tutorial.txt";
  ASSERT_FALSE(engine::WriteFileAtomic(scriptFile, TutorialScript()));
  const std::filesystem::path logFile = data / "run.log";
  const std::string command = test_support::Cat("'", GameExecutable().string()) +
                              "' --headless --frames 12000 --input-script '" + scriptFile.string() + "' > '" +
                              logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string log = engine::ReadFile(logFile).value_or("");

  EXPECT_EQ(log.find("SequenceDirector: the level has no"), std::string::npos) << "every target stands";
  // The steps of the main flow, in order, each after the one before.
  std::size_t at = log.find("Scene Level loaded");
  ASSERT_NE(at, std::string::npos) << log;
  for (int step : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 14, 15}) {
    SCOPED_TRACE(step);
    const std::size_t next = log.find(StepLine(step) + "\n", at);
    ASSERT_NE(next, std::string::npos) << log.substr(at);
    at = next;
  }
  // Step 15 follows the first try: it succeeded.
  const std::size_t tries = log.find(StepLine(14) + "\n");
  EXPECT_EQ(log.find(StepLine(14) + "\n", tries + 1), std::string::npos) << "one timed try";
  const std::size_t end = log.find("GameManager: the end sequence begins", at);
  ASSERT_NE(end, std::string::npos) << log.substr(at);
  EXPECT_NE(log.find("Scene Shelter loaded", end), std::string::npos) << log.substr(end);
}

}  // namespace
