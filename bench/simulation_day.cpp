// One day setup of the shelter with its save, early in a game and late in one (the
// history and the save grow with the days), and the load of a day-200 save. The save
// and the load of day 200 are also measured alone: what the save costs the frame that
// makes it, and what ProfileStore::LoadAll costs.
//
// Reference rows: the same number of idle frames as a day setup takes; the shelter
// scene built for a new game instead of from the save; the game serialized into a
// stream and nothing more (the save's frame cost without handing the bytes over); the
// save file read and checked and nothing more (the load without making the game).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/binary_stream.h"
#include "engine/file_write_queue.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/save_file.h"
#include "framework/startup.h"
#include "simulation/session_manager.h"
#include "simulation/shelter_scene.h"
#include "simulation/simulation_names.h"
#include "support/alloc_counter.h"
#include "support/private_data.h"

namespace {

// The day setup's waits: 0.25 + 1 + 1 + 0.5 seconds at 60 frames a second, and a few more.
constexpr int kDaySetupFrames = 170;

struct Shelter {
  Shelter() {
    CreatePersistentManagers();
    CreateProgressStore();
    for (int i = 0; i < 3; ++i) player.Step();
    profile = ProfileStore::Instance();
    keptRoots = engine::SceneManager::GetActiveScene().GetRootGameObjects();
  }

  void NewRun() {
    profile->ClearRunData();
    auto definitions = GameDefinition::LoadAllForMode(4);
    if (definitions && !definitions->empty()) profile->set_GameDefinition(definitions->front());
    profile->set_Difficulty(2);
    profile->set_PlayerCharacter(1);
    profile->set_PlayerInShelter(true);
    profile->set_RunContinues(true);
    std::vector<std::u16string> kit = {std::u16string(sim_names::kCharacterName2),
                                       std::u16string(sim_names::kCharacterName3),
                                       std::u16string(sim_names::kCharacterName4)};
    for (int i = 0; i < 30; ++i) kit.emplace_back(i % 2 == 0 ? sim_names::kSupplyAItemName : sim_names::kSupplyBItemName);
    profile->set_Kit(std::move(kit));
  }

  SessionManager* Build() {
    BuildShelterScene();
    session = engine::Object::FindObjectOfType<SessionManager>();
    return session;
  }

  // Tears down everything Build made: the shelter and the roots its screen builder adds
  // beside it (the builder and the journal's UI). Leaving those would make each
  // iteration search a scene grown by every earlier one.
  void Drop() {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
      if (std::find(keptRoots.begin(), keptRoots.end(), root) == keptRoots.end()) {
        engine::Object::DestroyImmediate(root);
      }
    }
    player.Step();
    session = nullptr;
  }

  void RunToDayReady() {
    for (int i = 0; i < 600; ++i) {
      if (session->get_State() == SessionManager::kDayReady && session->get_TurnsEnabled()) return;
      player.Step();
    }
  }

  // A game `day` days long: its history holds an entry per day.
  void AgeTo(int day) {
    profile->set_Day(day);
    for (int d = 2; d <= day; ++d) session->get_Events().AddHistoryEntry(u"history_default", d, 100);
  }

  engine::Player player;
  // The active scene's roots before any shelter was built.
  std::vector<engine::GameObject*> keptRoots;
  ProfileStore* profile = nullptr;
  SessionManager* session = nullptr;
};

Shelter& Env() {
  static Shelter shelter;
  return shelter;
}

void BM_DaySetupWithSave(benchmark::State& state) {
  Shelter& env = Env();
  env.NewRun();
  env.Build();
  env.RunToDayReady();
  env.AgeTo(static_cast<int>(state.range(0)));
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    env.session->get_Presenter()->ClearBuilders();
    env.session->SetTurnsEnabled(false);
    const std::uint64_t before = bench::AllocationCount();
    state.ResumeTiming();
    env.session->StartDaySetup();
    for (int i = 0; i < kDaySetupFrames; ++i) env.player.Step();
    state.PauseTiming();
    allocations += bench::AllocationCount() - before;
    state.ResumeTiming();
  }
  state.counters["allocs_per_setup"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  env.Drop();
}
BENCHMARK(BM_DaySetupWithSave)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

// Reference: the frames alone, with the shelter standing but no day setup running.
void BM_IdleFrames(benchmark::State& state) {
  Shelter& env = Env();
  env.NewRun();
  env.Build();
  env.RunToDayReady();
  for (auto _ : state) {
    for (int i = 0; i < kDaySetupFrames; ++i) env.player.Step();
  }
  env.Drop();
}
BENCHMARK(BM_IdleFrames)->Unit(benchmark::kMillisecond);

void BM_LoadDay200Save(benchmark::State& state) {
  Shelter& env = Env();
  env.NewRun();
  env.Build();
  env.RunToDayReady();
  env.AgeTo(200);
  env.profile->Save(env.session);
  env.Drop();
  for (auto _ : state) {
    state.PauseTiming();
    env.profile->ClearRunData();
    env.profile->set_ContinueSaved(true);
    state.ResumeTiming();
    env.Build();
    state.PauseTiming();
    if (env.session->get_IsNewGame()) state.SkipWithError("the save did not load");
    env.Drop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadDay200Save)->Unit(benchmark::kMillisecond);

// Reference: the same scene built for a new game.
void BM_BuildNewGameScene(benchmark::State& state) {
  Shelter& env = Env();
  for (auto _ : state) {
    state.PauseTiming();
    env.NewRun();
    state.ResumeTiming();
    env.Build();
    state.PauseTiming();
    env.Drop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildNewGameScene)->Unit(benchmark::kMillisecond);

// A shelter on day 200, standing and saved once.
void StandAtDay200(Shelter& env) {
  env.NewRun();
  env.Build();
  env.RunToDayReady();
  env.AgeTo(200);
  env.profile->Save(env.session);
  engine::FileWriteQueue::WaitAll();
}

// What the frame pays for the day-200 save: the stream, its header and the hand-over.
// The write itself (and its fsyncs) is waited for outside the timing.
void BM_SaveDay200FrameTime(benchmark::State& state) {
  Shelter& env = Env();
  StandAtDay200(env);
  for (auto _ : state) {
    env.profile->Save(env.session);
    state.PauseTiming();
    engine::FileWriteQueue::WaitAll();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(env.profile->get_SavePath()));
  env.Drop();
}
BENCHMARK(BM_SaveDay200FrameTime)->Unit(benchmark::kMicrosecond);

// Reference: the same game serialized into a stream, nothing else.
void BM_SerializeDay200Reference(benchmark::State& state) {
  Shelter& env = Env();
  StandAtDay200(env);
  for (auto _ : state) {
    engine::BinaryWriter writer;
    env.profile->WriteGame(*env.session, writer);
    benchmark::DoNotOptimize(writer.data().data());
  }
  env.Drop();
}
BENCHMARK(BM_SerializeDay200Reference)->Unit(benchmark::kMicrosecond);

// For comparison, not a goal: the save with its durable write waited for, as the frame
// paid for it when the write ran on the main thread.
void BM_SaveDay200Durable(benchmark::State& state) {
  Shelter& env = Env();
  StandAtDay200(env);
  for (auto _ : state) {
    env.profile->Save(env.session);
    engine::FileWriteQueue::WaitAll();
  }
  env.Drop();
}
BENCHMARK(BM_SaveDay200Durable)->Unit(benchmark::kMicrosecond);

// ProfileStore::LoadAll of a day-200 save into a standing shelter: file, checks, the
// fresh journal (its event pools), every block.
void BM_LoadAllDay200(benchmark::State& state) {
  Shelter& env = Env();
  StandAtDay200(env);
  env.Drop();
  for (auto _ : state) {
    state.PauseTiming();
    env.NewRun();
    env.Build();
    env.profile->ClearRunData();
    state.ResumeTiming();
    const bool loaded = env.profile->LoadAll(env.session, ProfileStore::kSaveFileName);
    state.PauseTiming();
    if (!loaded) state.SkipWithError("the save did not load");
    env.Drop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAllDay200)->Unit(benchmark::kMicrosecond);

// Reference: the same file read and checked (header, length, CRC-32), nothing made of it.
void BM_ReadSaveFileReference(benchmark::State& state) {
  Shelter& env = Env();
  StandAtDay200(env);
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes;
    std::span<const std::uint8_t> payload;
    if (SaveFile::Read(env.profile->get_SavePath(), bytes, payload) != SaveFile::Status::Ok) {
      state.SkipWithError("no save");
    }
    benchmark::DoNotOptimize(payload.data());
  }
  env.Drop();
}
BENCHMARK(BM_ReadSaveFileReference)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithPrivateDataFolder(argc, argv); }
