#include "support/fuzz_support.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/debug.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "framework/framework_names.h"
#include "framework/profile_store.h"
#include "framework/settings_manager.h"
#include "framework/startup.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"
#include "simulation/shelter_scene.h"

namespace fuzz {
namespace {

std::filesystem::path gDataFolder;

void RemoveDataFolder() {
  std::error_code ignored;
  if (!gDataFolder.empty()) std::filesystem::remove_all(gDataFolder, ignored);
}

// Coarse frames: the day's waits (a few seconds of game time) pass in a few dozen steps.
constexpr double kFrameStep = 0.1;
constexpr int kStartupFrames = 3;
// An empty scene each continued game ends in: the input's own scene goes with the input.
// Left standing, it would go only in the next input, so every input would end holding
// more than it freed and libFuzzer would run it a second time, and then the whole
// leak check, to rule a leak out.
constexpr const char* kIdleSceneName = "fuzz idle";

}  // namespace

void PrepareProcess() {
  if (!gDataFolder.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "shelter-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  gDataFolder = pattern;
  ::setenv("SHELTER_DATA_DIR", gDataFolder.c_str(), 1);
  std::atexit(RemoveDataFolder);
  engine::Debug::SetEchoToStderr(false);
}

void WriteInput(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

std::span<const std::uint8_t> SpanOf(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(data, size);
}

Game& Game::Get() {
  // Made once and never destroyed: a fuzzing process ends by exit or by a crash report.
  static Game* game = new Game();
  return *game;
}

Game::Game() {
  PrepareProcess();
  engine::PlayerOptions options;
  options.frameStep = kFrameStep;
  static engine::Player* player = new engine::Player(options);
  RegisterStartupScene();
  InstallShelter();
  engine::SceneManager::RegisterScene(kIdleSceneName, [](engine::Scene) {});
  // The session seeds from the clock unless told otherwise; an input must replay alike.
  SessionManager::set_SeedSource([] { return 1; });
  engine::SceneManager::LoadScene(framework_names::kStartupSceneName);
  for (int i = 0; i < kStartupFrames; ++i) player->Step();
  if (ProfileStore::Instance() == nullptr || SettingsManager::Instance() == nullptr) std::abort();
}

ProfileStore& Game::profile() { return *ProfileStore::Instance(); }
SettingsManager& Game::settings() { return *SettingsManager::Instance(); }

void Game::ContinueFrom(std::span<const std::uint8_t> file, int frames) {
  ProfileStore& store = profile();
  store.ClearRunData();
  WriteInput(store.get_SavePath(), file);
  if (!store.CheckSaveFile()) return;
  store.set_ContinueSaved(true);
  engine::Random::InitState(1);
  engine::SceneManager::LoadScene(session_names::kShelterSceneName);
  engine::Player* player = engine::Player::current();
  for (int i = 0; i < frames; ++i) player->Step();
  // Taking the scene down is part of the run: what a broken save left behind meets its
  // destruction here.
  engine::SceneManager::LoadScene(kIdleSceneName);
  player->Step();
}

}  // namespace fuzz
