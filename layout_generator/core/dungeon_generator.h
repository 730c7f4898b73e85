#pragma once
// Builds one house from a flow: a main path of tiles along the flow, branches grown
// from it, doorways joined, locks and keys assigned and props chosen, all inside one
// call of Generate. Only a failed main path is retried, up to MaxAttempts more times.
//
// Sections of the implementation:
//   dungeon_generator.cpp  the attempt loop, status, seed, tile proxies, small helpers
//   main_path.cpp          BuildMainPath, AttachFromTileSets
//   tile_fitting.cpp       TryPlaceTile, AlignToDoorway, OverlapsPlacedTiles
//   branches.cpp           BuildBranches
//   finishing.cpp          FinishHouse, JoinCoincidentDoorways, ApplyGlobalProps
//   locks.cpp              AssignLocksAndKeys, FitLock
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "layout_generator/data/generation_stats.h"
#include "layout_generator/data/random_stream.h"

class DungeonFlow;
class Doorway;
class FlowLine;
class GeneratedDungeon;
class KeyCatalogue;
class Tile;
class TileProxy;
struct DungeonArchetype;
struct KeyDefinition;
struct TileSet;

enum class GenerationStatus : std::int32_t {
  Idle = 0,
  Preparing = 1,
  BuildingMainPath = 2,
  BuildingBranches = 3,
  Finishing = 4,
  Completed = 5,
  Failed = 6,
};

class DungeonGenerator;
// Handlers run in the order added, synchronously inside Generate (main thread only).
using GenerationStatusDelegate = engine::Event<DungeonGenerator&, GenerationStatus>;

class DungeonGenerator {
 public:
  static constexpr const char* kRootName = "Dungeon";
  static constexpr std::int32_t kDefaultMaxAttempts = 20;

  DungeonGenerator();
  explicit DungeonGenerator(engine::GameObject* root);
  virtual ~DungeonGenerator();
  DungeonGenerator(const DungeonGenerator&) = delete;
  DungeonGenerator& operator=(const DungeonGenerator&) = delete;

  std::int32_t Seed = 0;
  bool RandomizeSeed = true;
  std::int32_t MaxAttempts = kDefaultMaxAttempts;
  bool IgnoreSecondaryRenderers = true;
  engine::Vector3 UpAxis{0.0f, 1.0f, 0.0f};
  engine::Ref<engine::GameObject> RootObject;
  std::shared_ptr<DungeonFlow> Flow;
  GenerationStatusDelegate OnGenerationStatusChanged;
  // Set while RunAnalysisBatch gathers statistics: the finishing pass skips its scene work.
  bool IsAnalysisRun = false;

  RandomStream* get_RandomSource() const { return randomSource_.get(); }
  void set_RandomSource(std::unique_ptr<RandomStream> random) { randomSource_ = std::move(random); }
  GenerationStatus get_Status() const { return status_; }
  // Stores without raising the event.
  void set_Status(GenerationStatus status) { status_ = status; }
  GenerationStats& get_Stats() { return stats_; }
  const GenerationStats& get_Stats() const { return stats_; }
  void set_Stats(const GenerationStats& stats) { stats_ = stats.Clone(); }
  std::int32_t get_UsedSeed() const { return usedSeed_; }
  void set_UsedSeed(std::int32_t seed) { usedSeed_ = seed; }
  GeneratedDungeon* get_CurrentDungeon() const;
  std::int32_t get_AttemptRetries() const { return attemptRetries_; }
  std::int32_t get_TargetLength() const { return targetLength_; }
  DungeonArchetype* get_CurrentArchetype() const { return currentArchetype_.get(); }
  FlowLine* get_CurrentLine() const;
  const std::vector<std::unique_ptr<TileProxy>>& get_TileProxies() const { return tileProxies_; }
  const std::vector<engine::Ref<engine::GameObject>>& get_TilePrefabs() const { return tilePrefabs_; }

  bool Generate();
  // With a seed: RandomizeSeed off and Seed set; without: RandomizeSeed on.
  bool Generate(std::optional<std::int32_t> seed);
  // Runs up to `iterations` generations (stopping once `timeLimitMs` is used, when
  // above 0) and summarises the successful ones.
  std::unique_ptr<GenerationAnalysis> RunAnalysisBatch(std::int32_t iterations, float timeLimitMs);

  // The fixed message of exhausted attempts; {0} is the attempt limit.
  static constexpr const char* kAttemptsExhaustedMessage = "Layout: no house could be built in {0} attempts";

  void SetStatus(GenerationStatus status);
  void DrawRandomSeed();
  void AlignToDoorway(engine::GameObject& object, const Doorway& attachTo, const Doorway& own) const;
  bool OverlapsPlacedTiles(const engine::GameObject& proxyObject) const;
  void DestroyTileProxies();
  TileProxy* PickRandomTileProxy(std::optional<std::int32_t> socket);
  std::int32_t DepthToMainPathIndex(float depth) const;
  float MainPathIndexToDepth(std::int32_t index) const;
  // The first proxy standing for the prefab, or null.
  TileProxy* FindProxy(const engine::GameObject* prefab) const;

 protected:
  // The steps of a generation, in the order they run; a subclass may replace any.
  virtual bool StartGeneration();
  virtual bool RunAttempt(bool isRetry);
  virtual void ClearPreviousHouse();
  virtual void PrepareTileProxies();
  virtual bool BuildMainPath();
  virtual void BuildBranches(bool retryFailedTiles);
  virtual Tile* AttachFromTileSets(Tile* attachTo, const std::vector<std::shared_ptr<TileSet>>& tileSets,
                                   const std::shared_ptr<DungeonArchetype>& archetype, bool tryEveryDoorway,
                                   float normalizedDepth);
  virtual Tile* TryPlaceTile(Tile* attachTo, const std::shared_ptr<TileSet>& tileSet, Doorway* attachDoorway,
                             const std::shared_ptr<DungeonArchetype>& archetype, float normalizedDepth);
  virtual void JoinCoincidentDoorways(float chance);
  virtual void FinishHouse();
  virtual void ApplyGlobalProps();
  virtual void AssignLocksAndKeys();
  virtual void FitLock(Doorway& doorway, const KeyDefinition& key, const KeyCatalogue& catalogue);

 private:
  // The attempt itself; RunAttempt loops over it so retries never deepen the stack.
  enum class AttemptResult { Completed, Failed, Retry };
  AttemptResult RunOneAttempt(bool isRetry);
  // Removes a partial house after a phase failed with an exception.
  void AbandonGeneration(const char* what);

  std::unique_ptr<RandomStream> randomSource_;
  GenerationStatus status_ = GenerationStatus::Idle;
  GenerationStats stats_;
  std::int32_t usedSeed_ = 0;
  std::int32_t attemptRetries_ = 0;
  engine::Ref<GeneratedDungeon> currentDungeon_;
  std::vector<std::unique_ptr<TileProxy>> tileProxies_;
  std::vector<engine::Ref<engine::GameObject>> tilePrefabs_;
  std::int32_t targetLength_ = 0;
  std::shared_ptr<DungeonArchetype> currentArchetype_;
  // The line CurrentArchetype was drawn for; it counts only while its flow lives.
  FlowLine* currentLine_ = nullptr;
  std::weak_ptr<DungeonFlow> currentLineFlow_;
};
