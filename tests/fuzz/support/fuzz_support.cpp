#include "support/fuzz_support.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/debug.h"
#include "engine/file_write_queue.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/settings_manager.h"
#include "framework/startup.h"
#include "simulation/character_registry.h"
#include "simulation/ration_buttons.h"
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
// A day's set-up takes under 3 s of game time and a night's sequence 3 s more: with the
// frame step, a few dozen frames each. The budget leaves room and bounds a night that
// passes many days away.
constexpr int kDayFrames = 60;
constexpr int kNightFrames = 120;
// The new game the event targets start: a survival game on the normal difficulty.
constexpr int kSurvivalMode = 4;
constexpr int kNormalDifficulty = 2;

SessionManager* Session() { return engine::Object::FindObjectOfType<SessionManager>(); }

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

bool Game::LoadContinued(std::span<const std::uint8_t> file) {
  ProfileStore& store = profile();
  store.ClearRunData();
  WriteInput(store.get_SavePath(), file);
  if (!store.CheckSaveFile()) return false;
  store.set_ContinueSaved(true);
  engine::Random::InitState(1);
  engine::SceneManager::LoadScene(session_names::kShelterSceneName);
  return true;
}

void Game::ContinueFrom(std::span<const std::uint8_t> file, int frames) {
  if (!LoadContinued(file)) return;
  engine::Player* player = engine::Player::current();
  for (int i = 0; i < frames; ++i) player->Step();
  LeaveScene();
}

void Game::ContinueThroughNights(std::span<const std::uint8_t> file, int nights) {
  if (!LoadContinued(file)) return;
  if (StepToDayReady(kDayFrames)) PlayNights(nights, 1);
  LeaveScene();
}

void Game::PlayNewGame(const std::function<void(SessionManager&)>& firstDay, int nights, int answer) {
  ProfileStore& store = profile();
  store.ClearRunData();
  engine::Random::InitState(1);
  auto definitions = GameDefinition::LoadAllForMode(kSurvivalMode);
  if (!definitions || definitions->empty()) std::abort();
  store.set_GameDefinition(definitions->front());
  store.set_Difficulty(kNormalDifficulty);
  const SDifficultyData data = store.GetDifficultyData();
  auto draw = [](const IntRange& r) { return engine::Random::Range(r.get_Min(), r.get_Max() + 1); };
  const int items = draw(data.get_RandomItemCount());
  const int characters = draw(data.get_ExtraCharacterCount());
  const int supplyB = draw(data.get_SupplyBUnits());
  const int supplyA = draw(data.get_SupplyAUnits());
  store.NewGame(true, true, items, characters, supplyB, supplyA);
  engine::SceneManager::LoadScene(session_names::kShelterSceneName);
  if (StepToDayReady(kDayFrames)) {
    if (SessionManager* session = Session()) firstDay(*session);
    PlayNights(nights, answer);
  }
  LeaveScene();
}

bool Game::StepToDayReady(int frames) {
  engine::Player* player = engine::Player::current();
  for (int i = 0; i < frames; ++i) {
    player->Step();
    SessionManager* session = Session();
    if (session != nullptr && session->get_State() == SessionManager::kDayReady && session->get_TurnsEnabled())
      return true;
  }
  return false;
}

void Game::PlayNights(int nights, int answer) {
  for (int night = 0; night < nights; ++night) {
    SessionManager* session = Session();
    if (session == nullptr || session->get_GameEnded()) return;
    for (RationButtons* slot : engine::Object::FindObjectsOfType<RationButtons>()) {
      slot->OnClickRationA();
      slot->OnClickRationB();
    }
    EventManager& events = session->get_Events();
    if (events.IsExpeditionChoiceOffered()) {
      for (CharacterStats* c : session->get_Registry().GetList(false)) {
        if (CharacterRegistry::IsActive(c)) {
          events.set_ChosenMember(c);
          break;
        }
      }
    }
    if (!session->CanEndDay()) answer == 1 ? session->ChooseOption1() : session->ChooseOption2();
    session->BeginNextDay();
    session->StartNextDay();
    if (!StepToDayReady(kNightFrames + kDayFrames)) return;
  }
}

void Game::LeaveScene() {
  // Taking the scene down is part of the run: what a broken save left behind meets its
  // destruction here.
  engine::SceneManager::LoadScene(kIdleSceneName);
  engine::Player::current()->Step();
  // A day's set-up saves the game on the writer's thread: landed before the next input
  // writes its own file at the same path.
  engine::FileWriteQueue::WaitAll();
}

}  // namespace fuzz
