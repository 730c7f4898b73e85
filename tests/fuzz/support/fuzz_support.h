#pragma once
// What the fuzz targets share: a private data folder per process, quiet logs, and the
// running game (persistent managers, progress store, shelter scene) that the save
// targets continue from a file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

class ProfileStore;
class SettingsManager;

namespace fuzz {

// Points SHELTER_DATA_DIR at a fresh temporary folder (once per process, removed at exit)
// and stops the log's echo to stderr: bad input is the normal case here, and a report
// should show the crash, not ten thousand expected complaints.
void PrepareProcess();

// Writes an input where the game will read it. A plain write: the atomic, synced one
// the game uses would spend most of each run waiting for the disk.
void WriteInput(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The game as the executable starts it, headless, made on first use and kept for the
// whole process (each input continues from a clean progress store).
class Game {
 public:
  static Game& Get();

  ProfileStore& profile();
  SettingsManager& settings();

  // Writes `file` as the save file and continues it as the menu would: only when the
  // progress store offers the continue, then the shelter scene plays `frames` frames.
  void ContinueFrom(std::span<const std::uint8_t> file, int frames);

 private:
  Game();
};

// The input as a span (libFuzzer may pass a null pointer with size 0).
std::span<const std::uint8_t> SpanOf(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
