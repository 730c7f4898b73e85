/*
 * Drives the generation of one house from flow validation to the final status. StartGeneration
 * picks the seed and creates the random stream, then RunAttempt repeats RunOneAttempt until an
 * attempt completes or the retry limit is reached. Each attempt clears what the last one left,
 * rebuilds the tile proxies from the flow's prefabs, and runs the main path, branch and finishing
 * phases in that order. RunAnalysisBatch sends many generations through the same path and collects
 * their statistics.
 */
#include "layout_generator/core/dungeon_generator.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/math/mathf.h"
#include "engine/object.h"
#include "engine/stopwatch.h"
#include "engine/text/number_text.h"
#include "layout_generator/data/dungeon_flow.h"
#include "layout_generator/data/dungeon_flow_validator.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/tile_proxy.h"

namespace {

std::int32_t ClockSeed() {
  // The upper half of the tick count is folded into the lower half, because the cast to 32 bits
  // would otherwise drop it.
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return RandomStream(static_cast<std::int32_t>(ticks ^ (ticks >> 32))).Next();
}

}  // namespace

DungeonGenerator::DungeonGenerator() = default;
DungeonGenerator::DungeonGenerator(engine::GameObject* root) : RootObject(root) {}
DungeonGenerator::~DungeonGenerator() = default;

GeneratedDungeon* DungeonGenerator::get_CurrentDungeon() const { return currentDungeon_.get(); }

FlowLine* DungeonGenerator::get_CurrentLine() const {
  // The weak pointer does not keep the flow alive, so the raw line pointer is handed out only
  // while its owner exists; callers should not store it.
  return currentLineFlow_.lock() != nullptr ? currentLine_ : nullptr;
}

bool DungeonGenerator::Generate() {
  // RunAnalysisBatch leaves this flag set, so an ordinary generation has to clear it to get the
  // full finishing pass.
  IsAnalysisRun = false;
  return StartGeneration();
}

bool DungeonGenerator::Generate(std::optional<std::int32_t> seed) {
  RandomizeSeed = !seed.has_value();
  if (seed) Seed = *seed;
  return Generate();
}

void DungeonGenerator::SetStatus(GenerationStatus status) {
  const GenerationStatus old = status_;
  // Stored before the event is raised, so a handler that reads get_Status already sees the new
  // value.
  status_ = status;
  if (status != old && !OnGenerationStatusChanged.empty()) OnGenerationStatusChanged.Invoke(*this, status);
}

void DungeonGenerator::DrawRandomSeed() { Seed = ClockSeed(); }

bool DungeonGenerator::StartGeneration() {
  // Written directly, so no event is raised for Idle. Without this reset, a second failed
  // validation in a row would be no change of status and handlers would not hear of it.
  status_ = GenerationStatus::Idle;
  if (!DungeonFlowValidator(Flow).Validate()) {
    SetStatus(GenerationStatus::Failed);
    return false;
  }
  usedSeed_ = RandomizeSeed ? ClockSeed() : Seed;
  // One stream serves the whole generation: a retry carries on with later draws instead of
  // repeating the ones that failed.
  randomSource_ = std::make_unique<RandomStream>(usedSeed_);
  if (!RootObject) RootObject = engine::Ref<engine::GameObject>(engine::GameObject::Create(kRootName));
  // A phase that throws must not leave half a house behind or escape into the caller's
  // frame: the generation fails like any other.
  try {
    if (RunAttempt(false)) return true;
  } catch (const std::exception& error) {
    AbandonGeneration(error.what());
    return false;
  } catch (...) {
    AbandonGeneration("unknown error");
    return false;
  }
  // Reached once the retries are used up. The limit is checked before an attempt clears anything,
  // so the last partial house is still there.
  ClearPreviousHouse();
  return false;
}

void DungeonGenerator::AbandonGeneration(const char* what) {
  engine::Debug::LogError(std::string("Layout: generation stopped by an error: ") + what);
  ClearPreviousHouse();
  SetStatus(GenerationStatus::Failed);
}

bool DungeonGenerator::RunAttempt(bool isRetry) {
  for (;;) {
    switch (RunOneAttempt(isRetry)) {
      case AttemptResult::Completed: return true;
      case AttemptResult::Failed: return false;
      // Keeps the retry count running; a further pass with false would set it back to zero and the
      // limit would never be reached.
      case AttemptResult::Retry: isRetry = true; break;
    }
  }
}

DungeonGenerator::AttemptResult DungeonGenerator::RunOneAttempt(bool isRetry) {
  if (isRetry) {
    // With MaxAttempts at 20, the first attempt and 20 retries may run; the next call finds the
    // count at 20 and fails.
    if (attemptRetries_ >= MaxAttempts) {
      std::string message = kAttemptsExhaustedMessage;
      // The placeholder must stay in the message: if find missed it, replace would throw.
      message.replace(message.find("{0}"), 3, engine::ToText(MaxAttempts));
      engine::Debug::LogError(message);
      SetStatus(GenerationStatus::Failed);
      return AttemptResult::Failed;
    }
    ++attemptRetries_;
    stats_.IncrementRetryCount();
  } else {
    attemptRetries_ = 0;
    stats_.Clear();
  }
  engine::GameObject* root = RootObject.get();
  GeneratedDungeon* dungeon = root->GetComponent<GeneratedDungeon>();
  if (dungeon == nullptr) dungeon = root->AddComponent<GeneratedDungeon>();
  // Must be set before ClearPreviousHouse, which reaches the old house through this reference.
  currentDungeon_ = engine::Ref<GeneratedDungeon>(dungeon);
  dungeon->PreGenerate(*this);
  ClearPreviousHouse();
  stats_.BeginTime(GenerationStats::kPreProcess);
  PrepareTileProxies();
  stats_.BeginTime(GenerationStats::kMainPath);
  if (BuildMainPath()) {
    stats_.BeginTime(GenerationStats::kBranches);
    BuildBranches(true);
    stats_.BeginTime(GenerationStats::kPostProcess);
    FinishHouse();
    stats_.EndTime();
    SetStatus(GenerationStatus::Completed);
    return AttemptResult::Completed;
  }
  usedSeed_ = randomSource_->Next();
  return AttemptResult::Retry;
}

void DungeonGenerator::ClearPreviousHouse() {
  if (GeneratedDungeon* dungeon = currentDungeon_.get()) dungeon->Clear();
  DestroyTileProxies();
  tilePrefabs_.clear();
}

void DungeonGenerator::PrepareTileProxies() {
  if (!tileProxies_.empty()) return;
  SetStatus(GenerationStatus::Preparing);
  for (const auto& tileSet : Flow->GetUsedTileSets()) {
    if (!tileSet) continue;
    for (const auto& entry : tileSet->TileWeights.Entries) {
      if (entry.Value) tilePrefabs_.push_back(entry.Value);
    }
  }
  // Prefabs that are no longer live get no proxy, so positions in the two lists need not match. A
  // prefab listed twice gets two proxies and counts twice in PickRandomTileProxy.
  for (const auto& prefab : tilePrefabs_) {
    if (engine::GameObject* live = prefab.get()) tileProxies_.push_back(std::make_unique<TileProxy>(*live, IgnoreSecondaryRenderers));
  }
}

void DungeonGenerator::DestroyTileProxies() {
  for (const auto& proxy : tileProxies_) {
    if (engine::GameObject* object = proxy->get_ProxyObject()) engine::Object::DestroyImmediate(object);
  }
  tileProxies_.clear();
}

TileProxy* DungeonGenerator::FindProxy(const engine::GameObject* prefab) const {
  if (prefab == nullptr) return nullptr;
  for (const auto& proxy : tileProxies_) {
    if (proxy->get_Prefab() == prefab) return proxy.get();
  }
  return nullptr;
}

TileProxy* DungeonGenerator::PickRandomTileProxy(std::optional<std::int32_t> socket) {
  std::vector<TileProxy*> candidates;
  for (const auto& proxy : tileProxies_) {
    if (!socket || proxy->HasSocket(*socket)) candidates.push_back(proxy.get());
  }
  // Drawn before the empty check; moving it below could shift later draws for the same seed.
  const int k = randomSource_->Next(0, static_cast<int>(candidates.size()));
  return candidates.empty() ? nullptr : candidates[static_cast<std::size_t>(k)];
}

std::int32_t DungeonGenerator::DepthToMainPathIndex(float depth) const {
  return engine::Mathf::RoundToInt(static_cast<float>(targetLength_ - 1) * depth);
}

float DungeonGenerator::MainPathIndexToDepth(std::int32_t index) const {
  // Not the inverse of DepthToMainPathIndex: for a length of 10, index 9 gives 0.9, while depth 1
  // gives index 9.
  return static_cast<float>(index) / static_cast<float>(targetLength_);
}

std::unique_ptr<GenerationAnalysis> DungeonGenerator::RunAnalysisBatch(std::int32_t iterations, float timeLimitMs) {
  if (engine::Application::isEditor() && !DungeonFlowValidator(Flow).Validate()) {
    SetStatus(GenerationStatus::Failed);
    return nullptr;
  }
  const bool savedRandomize = RandomizeSeed;
  IsAnalysisRun = true;
  RandomizeSeed = true;
  auto analysis = std::make_unique<GenerationAnalysis>(iterations);
  engine::Stopwatch watch = engine::Stopwatch::StartNew();
  for (std::int32_t i = 0; i < iterations; ++i) {
    // Checked only between generations, so a batch can overrun the limit by the length of one
    // generation.
    if (timeLimitMs > 0.0f && watch.ElapsedMilliseconds() >= timeLimitMs) break;
    if (StartGeneration()) {
      analysis->IncrementSuccessCount();
      analysis->Add(stats_);
    }
  }
  ClearPreviousHouse();
  analysis->Analyze();
  RandomizeSeed = savedRandomize;
  return analysis;
}
