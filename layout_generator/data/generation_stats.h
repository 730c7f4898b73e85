#pragma once
// The statistics of one generation (tile counts, retries, time per phase) and the
// summary of many generations (minimum, maximum, average, standard deviation).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/stopwatch.h"

class GenerationStats {
 public:
  // The phases BeginTime books: pre-processing, main path, branches, finishing.
  enum Step : std::int32_t { kPreProcess = 1, kMainPath = 2, kBranches = 3, kPostProcess = 4 };

  std::int32_t MainPathTileCount = 0;
  std::int32_t BranchTileCount = 0;
  std::int32_t TileCount = 0;
  std::int32_t DeepestBranch = 0;
  std::int32_t RetryCount = 0;
  float PreProcessMs = 0.0f;
  float MainPathMs = 0.0f;
  float BranchMs = 0.0f;
  float PostProcessMs = 0.0f;
  float TotalMs = 0.0f;

  void Clear();
  void IncrementRetryCount() { ++RetryCount; }
  void SetTileCounts(std::int32_t mainPath, std::int32_t branch, std::int32_t deepestBranch);
  // Books the running step first, then times `step`.
  void BeginTime(std::int32_t step);
  void EndTime();
  // The ten values, a fresh stopwatch and no step.
  GenerationStats Clone() const;

 private:
  engine::Stopwatch stopwatch_;
  std::int32_t currentStep_ = 0;
};

struct NumberSetSummary {
  float Min = 0.0f;
  float Max = 0.0f;
  float Average = 0.0f;
  // Population form: divides by n.
  float StandardDeviation = 0.0f;

  NumberSetSummary() = default;
  // An empty set gives zeros.
  explicit NumberSetSummary(std::span<const float> values);
  std::string ToString() const;
};

class GenerationAnalysis {
 public:
  explicit GenerationAnalysis(std::int32_t targetIterations) : TargetIterations(targetIterations) {}

  std::int32_t TargetIterations = 0;
  std::int32_t IterationCount = 0;
  NumberSetSummary MainPathTileCounts;
  NumberSetSummary BranchTileCounts;
  NumberSetSummary TileCounts;
  NumberSetSummary DeepestBranches;
  NumberSetSummary RetryCounts;
  NumberSetSummary PreProcessTimes;
  NumberSetSummary MainPathTimes;
  NumberSetSummary BranchTimes;
  NumberSetSummary PostProcessTimes;
  NumberSetSummary TotalTimes;
  float SumOfTotalMs = 0.0f;
  std::int32_t SuccessCount = 0;

  // SuccessCount / TargetIterations * 100 (0 when no iterations were asked for).
  float SuccessPercentage() const;
  float Add(const GenerationStats& stats);
  void IncrementSuccessCount() { ++SuccessCount; }
  // Summarises every added record; with none, every summary is zero.
  void Analyze();
  void Clear();
  const std::vector<GenerationStats>& get_Samples() const { return samples_; }

 private:
  std::vector<GenerationStats> samples_;
};
