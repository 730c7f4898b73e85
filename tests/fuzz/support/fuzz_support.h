#pragma once
// What the fuzz targets share: a private data folder per process, quiet logs, and the
// running game (persistent managers, progress store, shelter scene) that the save
// targets continue from a file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

class ProfileStore;
class SessionManager;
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
  // Continues `file` as ContinueFrom does, then plays `nights` nights from the continued
  // day (see PlayNights).
  void ContinueThroughNights(std::span<const std::uint8_t> file, int nights);
  // A new survival game on the normal difficulty: at its first day's pages `firstDay`
  // runs on the session, then `nights` nights are played, a day's question answered with
  // `answer` (1 or 2).
  void PlayNewGame(const std::function<void(SessionManager&)>& firstDay, int nights, int answer);

 private:
  Game();
  // Writes `file` as the save and loads the shelter to continue it, as the menu would;
  // false when the progress store does not offer the continue.
  bool LoadContinued(std::span<const std::uint8_t> file);
  // Each night as a player ends a day: rations booked for everybody, a member sent on an
  // offered trip, `answer` to a question, then the night and the next day's set-up
  // up to its pages (or the closing page). Stops early when a night does not end within a
  // frame budget (a loaded trip of any length is played in bounded frames) or the game ends.
  void PlayNights(int nights, int answer);
  // Up to `frames` frames until the session waits for the player; false when it did not.
  bool StepToDayReady(int frames);
  void LeaveScene();
};

// The input as a span (libFuzzer may pass a null pointer with size 0).
std::span<const std::uint8_t> SpanOf(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
