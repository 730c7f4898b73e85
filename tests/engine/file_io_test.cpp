/*
 * Tests whole-file reading and atomic replacement on the real file system, below the application's
 * persistent data path. The write function returns an error value that is false on success, and
 * the readers return an optional that is empty on failure. The central test forks a writer, kills
 * it at varying moments and checks that the target always holds one complete version. Numbered
 * contents that can be generated again from their number make that check possible.
 */
#include "engine/file_io.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/application.h"

namespace {

namespace fs = std::filesystem;

// Every version of the file is a pure function of its number, so a reader can tell a
// whole file from a torn one.
std::string VersionContents(std::uint32_t version) {
  std::string text = "version " + std::to_string(version) + "\n";
  // Pads the header line with one letter to 256 KiB, so that a write takes long enough to be
  // interrupted. Version 7 is filled with 'h'. Versions 0 and 26 share the letter 'a' but still
  // differ in their first and last lines.
  text.resize(256 * 1024, static_cast<char>('a' + version % 26));
  text += "\nend " + std::to_string(version);
  return text;
}

// Reads the number from the first line, builds that version again and compares all of it. A file
// cut short, or mixed from two versions, fails even when its header is intact.
bool IsWholeVersion(const std::string& contents) {
  std::uint32_t version = 0;
  if (std::sscanf(contents.c_str(), "version %u", &version) != 1) return false;
  return contents == VersionContents(version);
}

TEST(WriteFileAtomic, WritesAndReplacesWholeFile) {
  const fs::path path = engine::Application::persistentDataPath() / "sub" / "file.txt";
  ASSERT_FALSE(engine::WriteFileAtomic(path, "first"));
  EXPECT_EQ(engine::ReadFile(path).value_or(""), "first");
  ASSERT_FALSE(engine::WriteFileAtomic(path, ""));
  // The fallback differs from the expected text, so an empty file that exists is told apart from a
  // missing one.
  EXPECT_EQ(engine::ReadFile(path).value_or("missing"), "");
  ASSERT_FALSE(engine::WriteFileAtomic(path, "second"));
  EXPECT_EQ(engine::ReadFile(path).value_or(""), "second");
  // No temporary file is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(WriteFileAtomic, FailureKeepsOldFileAndReportsError) {
  const fs::path folder = engine::Application::persistentDataPath() / "locked";
  fs::create_directories(folder);
  const fs::path path = folder / "file.txt";
  ASSERT_FALSE(engine::WriteFileAtomic(path, "old"));
  // A folder in place of the target cannot be renamed over: the write must fail.
  const fs::path blocked = folder / "blocked";
  fs::create_directories(blocked / "child");
  EXPECT_TRUE(engine::WriteFileAtomic(blocked, "new"));
  EXPECT_TRUE(fs::is_directory(blocked / "child"));
  EXPECT_EQ(engine::ReadFile(path).value_or(""), "old");
  EXPECT_FALSE(engine::ReadFile(blocked).has_value());
}

TEST(WriteFileAtomic, WriterKilledAtRandomPointsLeavesOldOrNewFile) {
  const fs::path path = engine::Application::persistentDataPath() / "kill" / "save.bin";
  ASSERT_FALSE(engine::WriteFileAtomic(path, VersionContents(0)));
  // The fixed seed gives the same series of delays on each run, although where the kill lands
  // still depends on scheduling.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayMicros(0, 30000);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop by itself; it rewrites the file until the parent kills
      // it.
      for (std::uint32_t version = 1;; ++version) {
        // Leaves at once without the test framework's or the parent's exit handlers running in the
        // child. The normal exit makes WIFSIGNALED false below, so a failed write is reported by
        // the parent.
        if (engine::WriteFileAtomic(path, VersionContents(version))) ::_exit(3);
      }
    }
    ::usleep(static_cast<useconds_t>(delayMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself: " << status;
    const auto contents = engine::ReadFile(path);
    ASSERT_TRUE(contents.has_value()) << "the file vanished";
    ASSERT_TRUE(IsWholeVersion(*contents)) << "torn file of " << contents->size() << " bytes";
  }
  // The next write clears what killed writers left behind.
  ASSERT_FALSE(engine::WriteFileAtomic(path, VersionContents(7)));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path.parent_path())) ++entries;
  // Only the target remains, so temporary files of killed writers do not pile up.
  EXPECT_EQ(entries, 1);
}

TEST(ReadFile, MissingFileOrFolderGivesNothing) {
  const fs::path dir = engine::Application::persistentDataPath();
  EXPECT_FALSE(engine::ReadFile(dir / "absent").has_value());
  EXPECT_FALSE(engine::ReadFile(dir).has_value());
  // Removing a file that does not exist counts as success.
  EXPECT_TRUE(engine::RemoveFile(dir / "absent"));
}

// Whole files of any size come back byte for byte, through both readers; a pipe named
// like a file is refused at once rather than waited on.
TEST(ReadFile, ReadsWholeFilesAndRefusesPipes) {
  const fs::path dir = engine::Application::persistentDataPath();
  // Covers an empty file, a single byte, a full 4096-byte block and a large size that is no
  // multiple of a block.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{256 * 1024 + 3}}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> bytes(size);
    // The pattern repeats every 251 bytes, which does not line up with power-of-two buffers, so a
    // block that is repeated or misplaced changes the result. Index 0 gives 0 and index 36 gives
    // 252 % 251 = 1.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 % 251);  // NULs included
    const fs::path file = dir / "whole.bin";
    ASSERT_FALSE(engine::WriteFileAtomic(file, bytes));
    EXPECT_EQ(engine::ReadFileBytes(file), bytes);
    const auto text = engine::ReadFile(file);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(text->begin(), text->end()), bytes);
  }
  EXPECT_TRUE(engine::RemoveFile(dir / "whole.bin"));
  const fs::path pipe = dir / "pipe.bin";
  // Nobody opens the pipe for writing. An ordinary blocking open for reading would wait for a
  // writer, so a reader that does not refuse it would hang the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(engine::ReadFile(pipe).has_value());
  EXPECT_FALSE(engine::ReadFileBytes(pipe).has_value());
  EXPECT_TRUE(engine::RemoveFile(pipe));
}

}  // namespace
