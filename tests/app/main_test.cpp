// The game executable run as a player runs it, from the build tree.
#include <gtest/gtest.h>

#include "app/game_executable.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/file_io.h"
#include "engine/render/png_writer.h"
#include "engine/screen.h"

namespace {

// Starts the built game as a separate process and judges it by its exit code, its output and the
// files it leaves. Most tests go through RunGame, which sends the output to run.log in the data
// folder and returns it in a GameRun; the closed-window and installed-game tests build their own
// commands. The tests expect exit code 0 for a completed run, 1 for a run that failed and 2 for
// refused arguments or scripts. Parent and child share the data folder, so a file left by one run
// is there for the next run of the same test.
struct GameRun {
  int exitCode = -1;
  std::string output;
};

// Runs the game with `arguments`; SHELTER_DATA_DIR is inherited, so it works in this
// test's private folder.
// `environment` is put before the command ("VAR=value ...", or "env -u VAR").
GameRun RunGame(const std::string& arguments, const std::string& environment = "") {
  // The same file is used for each call and the shell's > empties it first, so the output holds
  // this run alone.
  const std::filesystem::path log = engine::Application::persistentDataPath() / "run.log";
  // The executable and the log path are quoted here, but the arguments go in as they are: callers
  // put their own quotes around paths.
  const std::string command =
      environment + " '" + GameExecutable().string() + "' " + arguments + " > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  GameRun run;
  // system returns a wait status, not an exit code. exitCode stays -1 when the shell could not be
  // started or did not exit normally, which matches none of the codes the tests expect.
  if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.output = engine::ReadFile(log).value_or("");
  return run;
}

// Reads the four bytes at `at`, highest first, as PNG stores its numbers: 00 00 00 0D gives 13.
// The cast to unsigned char matters where char is signed, since a byte above 0x7F would otherwise
// fill the upper bits with ones. The caller makes sure that at + 4 bytes exist.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(ShelterExecutable, ScreenshotOptionWritesTheLastFrameAsAPngOfTheScreensSize) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the shelter target first: " << GameExecutable();
  const std::filesystem::path shot = engine::Application::persistentDataPath() / "shot.png";
  const GameRun run = RunGame("--headless --frames 3 --screenshot '" + shot.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const std::optional<std::string> bytes = engine::ReadFile(shot);
  ASSERT_TRUE(bytes.has_value());
  // Signature, then the IHDR chunk first: length 13, type, width, height.
  ASSERT_GE(bytes->size(), 24u);
  EXPECT_EQ(bytes->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(BigEndian32(*bytes, 8), 13u);
  EXPECT_EQ(bytes->substr(12, 4), "IHDR");
  // A headless run keeps the screen at the engine's default size, as this process has.
  const auto width = static_cast<std::uint32_t>(engine::Screen::width());
  const auto height = static_cast<std::uint32_t>(engine::Screen::height());
  EXPECT_EQ(BigEndian32(*bytes, 16), width);
  EXPECT_EQ(BigEndian32(*bytes, 20), height);

  // The whole file decodes, not just its header.
  const std::optional<engine::Image> image = engine::PngWriter::Read(shot);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width(), engine::Screen::width());
  EXPECT_EQ(image->height(), engine::Screen::height());
}

TEST(ShelterExecutable, ScreenshotThatCannotBeWrittenFailsTheRun) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the shelter target first: " << GameExecutable();
  // A file where the picture's folder would have to be: no folder can be made there.
  const std::filesystem::path blocker = engine::Application::persistentDataPath() / "blocker";
  ASSERT_FALSE(engine::WriteFileAtomic(blocker, std::string_view("not a folder")));
  const std::filesystem::path shot = blocker / "shot.png";
  const GameRun run = RunGame("--headless --frames 1 --screenshot '" + shot.string() + "'");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("cannot write"), std::string::npos) << run.output;
  // The file in the way must survive the failed attempt unchanged.
  EXPECT_EQ(engine::ReadFile(blocker), "not a folder");
}

// A bad command line ends with 2 and the usage text, unlike the 1 of a picture that could not be
// written.
TEST(ShelterExecutable, ScreenshotWithoutAFileIsRefusedWithTheUsage) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the shelter target first: " << GameExecutable();
  const GameRun run = RunGame("--headless --screenshot");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("--screenshot needs a file name"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Usage: "), std::string::npos) << run.output;
}

// Counts the places where the part begins. The search resumes one character after each match, so
// overlapping matches count too: "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Shared start for the tests that need the data folder. A failed assertion in SetUp is fatal, so
// the test body does not run when the game has not been built.
class ShelterRun : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the shelter target first: " << GameExecutable();
    data = engine::Application::persistentDataPath();
  }
  std::filesystem::path data;
};

TEST_F(ShelterRun, VersionPrintsTheVersionAndRunsNothing) {
  const GameRun run = RunGame("--version");
  EXPECT_EQ(run.exitCode, 0);
  // rfind with position 0 can match only at the start, which makes this a test for the prefix.
  EXPECT_EQ(run.output.rfind("shelter ", 0), 0u) << run.output;
  EXPECT_NE(run.output.find_first_of("0123456789"), std::string::npos) << run.output;
  // Not a run: it logs nothing.
  EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
}

// The named scene is reached by way of the loading scene. The order is read from the positions of
// the log lines; a smaller position means an earlier line.
TEST_F(ShelterRun, StartSceneIsEnteredThroughTheLoadingSceneAfterTheStartupScene) {
  const GameRun run = RunGame("--headless --frames 150 --start-scene Shelter");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::size_t startup = run.output.find("Scene Startup loaded at frame 0");
  const std::size_t loading = run.output.find("Scene Loading loaded at frame 1");
  const std::size_t named = run.output.find("Scene Shelter loaded");
  // A line that is absent gives npos, the largest value, which would upset the comparisons below,
  // so presence is asserted first.
  ASSERT_NE(startup, std::string::npos) << run.output;
  ASSERT_NE(loading, std::string::npos) << run.output;
  ASSERT_NE(named, std::string::npos) << run.output;
  EXPECT_LT(startup, loading);
  EXPECT_LT(loading, named);
  // The start scene replaces the intro: the scene starter does not run.
  EXPECT_EQ(run.output.find("Scene Intro loaded"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Scene load took ms: "), std::string::npos) << run.output;

  // An unknown scene name counts as a bad argument: exit code 2, with the name repeated in the
  // message.
  const GameRun unknown = RunGame("--headless --frames 3 --start-scene Nowhere");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.output.find("no scene is called 'Nowhere'"), std::string::npos) << unknown.output;
}

TEST_F(ShelterRun, AHeadlessRunGoesFromStartUpThroughTheSplashToTheMenu) {
  const GameRun run = RunGame("--headless --frames 60");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::size_t startup = run.output.find("Scene Startup loaded at frame 0");
  const std::size_t intro = run.output.find("Scene Intro loaded at frame 1");
  const std::size_t menu = run.output.find("Scene Menu loaded");
  ASSERT_NE(startup, std::string::npos) << run.output;
  ASSERT_NE(intro, std::string::npos) << run.output;
  ASSERT_NE(menu, std::string::npos) << run.output;
  EXPECT_LT(startup, intro);
  EXPECT_LT(intro, menu);
  // The menu must be loaded once, not entered a second time within the 60 frames.
  EXPECT_EQ(Count(run.output, "Scene Menu loaded"), 1u) << run.output;

  // With the intro switched off the starter goes to the menu through the loading scene.
  ASSERT_FALSE(engine::WriteFileAtomic(data / "settings.txt", std::string_view("SkipIntro=True\n")));
  // The child reads its settings from the data folder it shares with this test, so the file
  // written above affects this run.
  const GameRun skipped = RunGame("--headless --frames 150");
  ASSERT_EQ(skipped.exitCode, 0) << skipped.output;
  const std::size_t loading = skipped.output.find("Scene Loading loaded at frame 1");
  ASSERT_NE(loading, std::string::npos) << skipped.output;
  EXPECT_EQ(skipped.output.find("Scene Intro loaded"), std::string::npos) << skipped.output;
  EXPECT_LT(loading, skipped.output.find("Scene Menu loaded")) << skipped.output;
  // The setting would otherwise stay in the data folder and apply to further runs there.
  std::filesystem::remove(data / "settings.txt");
}

TEST_F(ShelterRun, AnInputScriptIsPlayedAndABadOneIsRefusedWithItsLine) {
  const std::filesystem::path script = data / "events.txt";
  ASSERT_FALSE(engine::WriteFileAtomic(script, std::string_view("1 key tap Escape\n2 mouse down 0 10 10\n9 text late\n")));
  const GameRun run = RunGame("--headless --frames 4 --input-script '" + script.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Four frames cover the events of frames 1 and 2 but not the one of frame 9. An event left over
  // is reported and does not fail the run.
  EXPECT_NE(run.output.find("2 of 3 events played"), std::string::npos) << run.output;

  ASSERT_FALSE(engine::WriteFileAtomic(script, std::string_view("1 key tap Escape\n2 key tap Nothing\n")));
  const GameRun bad = RunGame("--headless --frames 4 --input-script '" + script.string() + "'");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("line 2: unknown key 'Nothing'"), std::string::npos) << bad.output;
  const GameRun missing = RunGame("--headless --input-script '" + (data / "none.txt").string() + "'");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.output.find("cannot read the input script"), std::string::npos) << missing.output;
}

// The option may be repeated, each time as frame:file. The folder "shots" does not exist
// beforehand, so the run has to make it, and frame 9 lies past the end of a run of 5 frames.
TEST_F(ShelterRun, ScreenshotAtWritesEachAskedFrame) {
  const std::filesystem::path second = data / "second.png";
  const std::filesystem::path fourth = data / "shots" / "fourth.png";
  const GameRun run = RunGame("--headless --frames 5 --screenshot-at '2:" + second.string() + "' --screenshot-at '4:" +
                              fourth.string() + "' --screenshot-at 9:never.png");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const std::filesystem::path& shot : {second, fourth}) {
    SCOPED_TRACE(shot.string());
    const std::optional<engine::Image> image = engine::PngWriter::Read(shot);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width(), engine::Screen::width());
  }
  EXPECT_FALSE(std::filesystem::exists("never.png"));
  // A frame that was not reached leads to a message naming the request, while the exit code stays
  // 0.
  EXPECT_NE(run.output.find("--screenshot-at 9:never.png: the run ended at frame 5"), std::string::npos) << run.output;

  // A regular file stands where the picture's folder would be, so the write of frame 1 fails and
  // the run ends with 1.
  const std::filesystem::path blocker = data / "blocker";
  ASSERT_FALSE(engine::WriteFileAtomic(blocker, std::string_view("not a folder")));
  const GameRun failed = RunGame("--headless --frames 2 --screenshot-at '1:" + (blocker / "x.png").string() + "'");
  EXPECT_EQ(failed.exitCode, 1) << failed.output;
  EXPECT_NE(failed.output.find("Cannot write the picture"), std::string::npos) << failed.output;
}

TEST_F(ShelterRun, AMissingAssetsFolderEndsTheRunWithAClearMessage) {
  // The variable is set for this one command and points into the data folder at a name that
  // nothing has created.
  const GameRun run = RunGame("--headless --frames 1", "SHELTER_ASSETS_DIR='" + (data / "no-assets").string() + "'");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("the game's data folder is missing: looked in " + (data / "no-assets").string()),
            std::string::npos)
      << run.output;
}

TEST_F(ShelterRun, AHeadlessRunSaysOnceWhy) {
  struct Row {
    const char* name;
    const char* environment;
    const char* arguments;
    const char* reason;
  };
  // The second row leaves out --headless and removes both display variables, so the run has to
  // find out for itself that there is no display.
  const Row rows[] = {
      {"asked for", "", "--headless --frames 1", "Running headless: --headless was given"},
      {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY", "--frames 1", "Running headless: no display"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const GameRun run = RunGame(row.arguments, row.environment);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The line must appear once, so the reason checked next is the one reason given.
    EXPECT_EQ(Count(run.output, "Running headless"), 1u) << run.output;
    EXPECT_NE(run.output.find(row.reason), std::string::npos) << run.output;
  }
}

TEST_F(ShelterRun, EachRunLogsToATimestampedFileAndOnlyTheNewestAreKept) {
  // Seven runs are two more than the five logs that are kept. With 0 frames each is short, yet it
  // still writes its log.
  for (int run = 0; run < 7; ++run) ASSERT_EQ(RunGame("--headless --frames 0").exitCode, 0);
  std::vector<std::filesystem::path> logs;
  for (const auto& entry : std::filesystem::directory_iterator(data / "logs")) logs.push_back(entry.path());
  // A directory is listed in no particular order. The file names carry the time, so sorting them
  // puts the newest last, where back() takes it.
  std::sort(logs.begin(), logs.end());
  ASSERT_EQ(logs.size(), 5u);
  const std::string newest = engine::ReadFile(logs.back()).value_or("");
  // "2026-12-26T22:05:01.123Z info Running headless: --headless was given"
  const std::size_t line = newest.find(" info Running headless: --headless was given");
  ASSERT_NE(line, std::string::npos) << newest;
  // The stamp takes the 24 characters before " info". The check comes before the subtraction
  // because line is unsigned: a smaller value would wrap round to a huge position.
  ASSERT_GE(line, 24u);
  const std::string stamp = newest.substr(line - 24, 24);
  EXPECT_EQ(stamp[4], '-');
  EXPECT_EQ(stamp[10], 'T');
  EXPECT_EQ(stamp[19], '.');
  EXPECT_EQ(stamp[23], 'Z');
}

// A window closed by the system (SDL turns a termination signal into the same quit as
// the window's close button) ends the run through the game's own shutdown.
TEST_F(ShelterRun, AClosedWindowQuitsTheGameCleanly) {
  const std::filesystem::path log = data / "window.log";
  // exec replaces the shell, and env in turn replaces itself with the game, so the process id from
  // fork becomes the game's own and the signal reaches it directly. The dummy drivers let SDL open
  // a window without a real display or sound device, and the DISPLAY value keeps the run from
  // counting as headless.
  const std::string command = "exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY=:none '" +
                              GameExecutable().string() + "' > '" + log.string() + "' 2>&1";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child has to leave this branch through execl or _exit. If it returned, a second copy of
  // the test program would go on running the tests.
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Bounded waits: for the window, then for the exit.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The log may not exist yet in the first rounds; it then reads as empty and the wait goes on.
  // The deadline also ends the wait if the window does not open.
  while (engine::ReadFile(log).value_or("").find("Window opened") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Some frames first, so the quit comes in the middle of a run.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ::kill(child, SIGTERM);
  int status = 0;
  pid_t done = 0;
  // With WNOHANG, waitpid returns 0 while the game is still running, the child's id once it has
  // ended and -1 on an error. The deadline is the one set before the first wait, so both waits
  // share the 20 seconds.
  while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The game is still running after the deadline. It is killed and then waited for, so that no
  // process is left behind; done stays 0, and the assertion below reports the failure.
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  // Read after the child has ended, so the log holds its last lines as well.
  const std::string output = engine::ReadFile(log).value_or("");
  ASSERT_NE(done, 0) << "the game did not quit\n" << output;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find(": the game quit"), std::string::npos) << output;
  // This shows that the run really had a window; a headless run would not test the closing of one.
  EXPECT_EQ(output.find("Running headless"), std::string::npos) << output;
}

// Installs the build into a private prefix, runs the game from there, and then runs it again with
// its data removed. The lookup has to work relative to the prefix, so both runs drop
// SHELTER_ASSETS_DIR, which could otherwise point the game to another folder.
TEST_F(ShelterRun, AnInstalledGameRunsFromItsPrefixWithItsDataBesideIt) {
  const std::filesystem::path prefix = data / "prefix";
  // Both macros stand for string literals: the cmake program and the root of the build tree. The
  // install output goes to its own log, which is shown if the command fails.
  const std::string install = std::string("'") + SHELTER_CMAKE_COMMAND + "' --install '" + SHELTER_BUILD_ROOT +
                              "' --prefix '" + prefix.string() + "' > '" + (data / "install.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << engine::ReadFile(data / "install.log").value_or("");
  // One file or more of each installed kind: the program, the sound data, the desktop entry and
  // the icon.
  for (const char* file : {"bin/shelter", "share/shelter/assets/sounds/sound_library.json",
                           "share/shelter/assets/sounds/clips/button_click.ogg", "share/applications/shelter.desktop",
                           "share/icons/hicolor/256x256/apps/shelter.png"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix / file)) << file;
  }
  const std::optional<engine::Image> icon = engine::PngWriter::Read(prefix / "share/icons/hicolor/256x256/apps/shelter.png");
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->width(), 256);

  // Run from the prefix, outside the build tree: the data beside it is found.
  const std::string run = "env -u SHELTER_ASSETS_DIR '" + (prefix / "bin" / "shelter").string() +
                          "' --headless --frames 150 --start-scene Shelter > '" + (data / "run.log").string() + "' 2>&1";
  const int status = std::system(run.c_str());
  const std::string output = engine::ReadFile(data / "run.log").value_or("");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("Scene Shelter loaded"), std::string::npos) << output;
  // The whole output is searched, so the word "error" in any line fails the test, even when the
  // run ends with 0.
  EXPECT_EQ(output.find("error"), std::string::npos) << output;

  // Without its data beside it, it says where it looked.
  std::filesystem::remove_all(prefix / "share" / "shelter");
  const std::string bare = "env -u SHELTER_ASSETS_DIR '" + (prefix / "bin" / "shelter").string() + "' --headless --frames 1 > '" +
                           (data / "run.log").string() + "' 2>&1";
  const int bareStatus = std::system(bare.c_str());
  EXPECT_TRUE(WIFEXITED(bareStatus) && WEXITSTATUS(bareStatus) == 1);
  // The message has to name the folder under the prefix, which shows that the game looked beside
  // itself and did not fall back to the build tree without a word.
  EXPECT_NE(engine::ReadFile(data / "run.log").value_or("").find((prefix / "share" / "shelter" / "assets").string()),
            std::string::npos);
}

}  // namespace
