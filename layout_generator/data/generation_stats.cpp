/*
 * Times the phases of one generation and condenses many generations into summaries. A
 * GenerationStats is filled by BeginTime, EndTime and SetTileCounts; GenerationAnalysis::Add then
 * stores a copy of it, and Analyze turns the stored copies into one NumberSetSummary per quantity.
 * The summaries do not follow later Adds until Analyze runs again.
 */
#include "layout_generator/data/generation_stats.h"

#include <algorithm>
#include <cmath>

#include "engine/text/number_text.h"

// Resets the values only: a step that is being timed keeps running, and its time is booked after
// the reset.
void GenerationStats::Clear() {
  MainPathTileCount = BranchTileCount = TileCount = DeepestBranch = RetryCount = 0;
  PreProcessMs = MainPathMs = BranchMs = PostProcessMs = TotalMs = 0.0f;
}

void GenerationStats::SetTileCounts(std::int32_t mainPath, std::int32_t branch, std::int32_t deepestBranch) {
  MainPathTileCount = mainPath;
  BranchTileCount = branch;
  DeepestBranch = deepestBranch;
  TileCount = mainPath + branch;
}

void GenerationStats::BeginTime(std::int32_t step) {
  // Ending the old step must precede the change of currentStep_, or its time would go to the new
  // phase. Consecutive phases thus need just one BeginTime each and a final EndTime.
  if (stopwatch_.isRunning()) EndTime();
  currentStep_ = step;
  stopwatch_.Restart();
}

void GenerationStats::EndTime() {
  stopwatch_.Stop();
  const float ms = static_cast<float>(stopwatch_.ElapsedMilliseconds());
  // Times accumulate, so a phase that is repeated adds up: main path runs of 5 and 3 ms give 8,
  // and with 2 ms of pre-processing the total becomes 10. An unknown step books nothing.
  switch (currentStep_) {
    case kPreProcess: PreProcessMs += ms; break;
    case kMainPath: MainPathMs += ms; break;
    case kBranches: BranchMs += ms; break;
    case kPostProcess: PostProcessMs += ms; break;
    default: break;
  }
  TotalMs = PreProcessMs + MainPathMs + BranchMs + PostProcessMs;
}

// Copies field by field, so a new statistic has to be added here and in Clear as well.
GenerationStats GenerationStats::Clone() const {
  GenerationStats copy;
  copy.MainPathTileCount = MainPathTileCount;
  copy.BranchTileCount = BranchTileCount;
  copy.TileCount = TileCount;
  copy.DeepestBranch = DeepestBranch;
  copy.RetryCount = RetryCount;
  copy.PreProcessMs = PreProcessMs;
  copy.MainPathMs = MainPathMs;
  copy.BranchMs = BranchMs;
  copy.PostProcessMs = PostProcessMs;
  copy.TotalMs = TotalMs;
  return copy;
}

NumberSetSummary::NumberSetSummary(std::span<const float> values) {
  // Keeps the zero defaults; without this, min_element would return end and the average would
  // divide by zero.
  if (values.empty()) return;
  Min = *std::min_element(values.begin(), values.end());
  Max = *std::max_element(values.begin(), values.end());
  float sum = 0.0f;
  for (float value : values) sum += value;
  Average = sum / static_cast<float>(values.size());
  // Needs the finished average, hence a second pass. For 2, 4 and 6 the average is 4, the squares
  // sum to 8, and the root of 8 / 3 is about 1.63.
  float squares = 0.0f;
  for (float value : values) squares += (value - Average) * (value - Average);
  StandardDeviation = std::sqrt(squares / static_cast<float>(values.size()));
}

std::string NumberSetSummary::ToString() const {
  return "min " + engine::ToText(Min) + ", max " + engine::ToText(Max) + ", average " + engine::ToText(Average) +
         ", standard deviation " + engine::ToText(StandardDeviation);
}

float GenerationAnalysis::SuccessPercentage() const {
  if (TargetIterations == 0) return 0.0f;
  // The casts come before the division: 3 of 4 gives 75, where integer division would give 0.
  return static_cast<float>(SuccessCount) / static_cast<float>(TargetIterations) * 100.0f;
}

// Returns the running total of time, this record included. Successes are not counted here but
// through IncrementSuccessCount.
float GenerationAnalysis::Add(const GenerationStats& stats) {
  samples_.push_back(stats.Clone());
  SumOfTotalMs += stats.TotalMs;
  ++IterationCount;
  return SumOfTotalMs;
}

void GenerationAnalysis::Analyze() {
  // Takes a generic reader because the statistics are partly integers and partly floats; all are
  // converted to float.
  const auto summarise = [this](auto read) {
    std::vector<float> values;
    values.reserve(samples_.size());
    for (const GenerationStats& sample : samples_) values.push_back(static_cast<float>(read(sample)));
    return NumberSetSummary(values);
  };
  MainPathTileCounts = summarise([](const GenerationStats& s) { return s.MainPathTileCount; });
  BranchTileCounts = summarise([](const GenerationStats& s) { return s.BranchTileCount; });
  TileCounts = summarise([](const GenerationStats& s) { return s.TileCount; });
  DeepestBranches = summarise([](const GenerationStats& s) { return s.DeepestBranch; });
  RetryCounts = summarise([](const GenerationStats& s) { return s.RetryCount; });
  PreProcessTimes = summarise([](const GenerationStats& s) { return s.PreProcessMs; });
  MainPathTimes = summarise([](const GenerationStats& s) { return s.MainPathMs; });
  BranchTimes = summarise([](const GenerationStats& s) { return s.BranchMs; });
  PostProcessTimes = summarise([](const GenerationStats& s) { return s.PostProcessMs; });
  TotalTimes = summarise([](const GenerationStats& s) { return s.TotalMs; });
}

// Drops what Add gathered. SuccessCount, the target and the summaries keep their values.
void GenerationAnalysis::Clear() {
  IterationCount = 0;
  SumOfTotalMs = 0.0f;
  samples_.clear();
}
