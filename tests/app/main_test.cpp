// The game executable run as a player runs it, from the build tree.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/application.h"
#include "engine/file_io.h"
#include "engine/render/png_writer.h"
#include "engine/screen.h"

namespace {

// The built game, next to the test programs' folder in the build tree.
std::filesystem::path GameExecutable() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return self.parent_path().parent_path() / "app" / "shelter";
}

struct GameRun {
  int exitCode = -1;
  std::string output;
};

// Runs the game with `arguments`; SHELTER_DATA_DIR is inherited, so it works in this
// test's private folder.
GameRun RunGame(const std::string& arguments) {
  const std::filesystem::path log = engine::Application::persistentDataPath() / "run.log";
  const std::string command = "'" + GameExecutable().string() + "' " + arguments + " > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  GameRun run;
  if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.output = engine::ReadFile(log).value_or("");
  return run;
}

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
  EXPECT_EQ(engine::ReadFile(blocker), "not a folder");
}

TEST(ShelterExecutable, ScreenshotWithoutAFileIsRefusedWithTheUsage) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the shelter target first: " << GameExecutable();
  const GameRun run = RunGame("--headless --screenshot");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("--screenshot needs a file name"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Usage: "), std::string::npos) << run.output;
}

}  // namespace
