// Generation statistics, their summaries, and the analyzer that gathers them over frames.
#include <gtest/gtest.h>

#include <thread>

#include "engine/gui/gui.h"
#include "engine/gui/gui_pass.h"
#include "engine/math/mathf.h"
#include "engine/text/utf16.h"
#include "layout_generator/data/generation_stats.h"
#include "layout_generator/data/runtime_analyzer.h"
#include "tests/layout_generator/layout_fixture.h"

namespace {

using layout_test::LayoutTest;

// The deviations from the mean of 5 square to 9, 1, 1, 1, 0, 0, 4 and 16, which sum to 32. Divided
// by all 8 values that gives a variance of 4 and a deviation of 2; the sample formula, dividing by
// 7, would give about 2.14 and fail.
TEST(NumberSetSummary, PopulationStandardDeviation) {
  const float values[] = {2, 4, 4, 4, 5, 5, 7, 9};
  const NumberSetSummary summary(values);
  EXPECT_EQ(summary.Min, 2.0f);
  EXPECT_EQ(summary.Max, 9.0f);
  EXPECT_EQ(summary.Average, 5.0f);
  EXPECT_EQ(summary.StandardDeviation, 2.0f);
  // An empty set has no extremes to report, so its summary must settle on zero instead of a
  // leftover search bound.
  const NumberSetSummary empty{std::span<const float>()};
  EXPECT_EQ(empty.Max, 0.0f);
}

TEST(GenerationStats, BeginTimeBooksTheRunningStepAndCloneIsIndependent) {
  GenerationStats stats;
  stats.BeginTime(GenerationStats::kPreProcess);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Starting the next step closes the one in progress, so the pre-process time is readable here
  // without an EndTime. The main path stays at 0 until EndTime books it.
  stats.BeginTime(GenerationStats::kMainPath);
  EXPECT_GT(stats.PreProcessMs, 1.0f);
  EXPECT_EQ(stats.MainPathMs, 0.0f);
  stats.EndTime();
  EXPECT_FLOAT_EQ(stats.TotalMs, stats.PreProcessMs + stats.MainPathMs);
  // The total takes the first two counts, 5 + 3 = 8; the third is not added to it.
  stats.SetTileCounts(5, 3, 2);
  EXPECT_EQ(stats.TileCount, 8);
  GenerationStats copy = stats.Clone();
  copy.MainPathTileCount = 1;
  EXPECT_EQ(stats.MainPathTileCount, 5);
  EXPECT_EQ(copy.BranchTileCount, 3);
}

TEST(GenerationAnalysis, SuccessShareAndSummariesOfTheAddedRecords) {
  GenerationAnalysis analysis(200);
  // The constructor's 200 is the divisor: 193 / 200 = 96.5%. RoundToInt takes a tie to the even
  // neighbour, hence 96 and not 97.
  analysis.SuccessCount = 193;
  EXPECT_FLOAT_EQ(analysis.SuccessPercentage(), 96.5f);
  EXPECT_EQ(engine::Mathf::RoundToInt(analysis.SuccessPercentage()), 96);
  GenerationStats stats;
  // One record is changed and added twice. The average of 4 and deviation of 1 come out only if
  // Add keeps the values of the moment; two views of the same record would both read 5.
  for (int count : {3, 5}) {
    stats.SetTileCounts(count, 0, 0);
    stats.TotalMs = 2.0f;
    analysis.Add(stats);
  }
  EXPECT_EQ(analysis.IterationCount, 2);
  EXPECT_FLOAT_EQ(analysis.SumOfTotalMs, 4.0f);
  analysis.Analyze();
  EXPECT_EQ(analysis.MainPathTileCounts.Average, 4.0f);
  EXPECT_EQ(analysis.MainPathTileCounts.StandardDeviation, 1.0f);
  // Analysing without samples must give zero rather than divide by a count of zero.
  GenerationAnalysis none(10);
  none.Analyze();
  EXPECT_EQ(none.TileCounts.Average, 0.0f);
  analysis.Clear();
  EXPECT_TRUE(analysis.get_Samples().empty());
}

class RuntimeAnalyzerTest : public LayoutTest {};

TEST_F(RuntimeAnalyzerTest, RunsAtLeastOneGenerationPerFrameAndReportsWhenDone) {
  engine::GameObject* object = engine::GameObject::Create("Analyzer");
  auto* analyzer = object->AddComponent<RuntimeAnalyzer>();
  analyzer->Flow = LineFlow(SetOf("rooms", {Crossing("room")}), 3);
  analyzer->RunCount = 3;
  // With no time budget at all a frame still completes one run, so three runs take exactly three
  // steps.
  analyzer->FrameBudgetSeconds = 0.0f;
  analyzer->Generator->RandomizeSeed = false;  // given back when the report is built
  EXPECT_EQ(analyzer->OverlayText(), "");
  player.Step();  // Start, then the first Update
  EXPECT_EQ(analyzer->get_RunsDone(), 1);
  EXPECT_NE(analyzer->OverlayText().find("1 of 3"), std::string::npos);
  player.Step();
  player.Step();
  EXPECT_EQ(analyzer->get_RunsToDo(), 0);
  EXPECT_NE(analyzer->get_Report().find("Succeeded: 100% (0 failed)"), std::string::npos);
  EXPECT_EQ(analyzer->OverlayText(), analyzer->get_Report());
  EXPECT_FALSE(analyzer->Generator->RandomizeSeed);

  // Drawn as one label by the GUI pass.
  engine::GUI::Reset();
  // The draw list holds UTF-16 text, so the report is converted before comparing. The Reset
  // beforehand keeps earlier commands out of the count.
  engine::GuiPass::Run();
  int labels = 0;
  for (const engine::GuiDrawCommand& command : engine::GUI::drawList()) {
    if (command.text == engine::ToUtf16(analyzer->get_Report())) ++labels;
  }
  EXPECT_EQ(labels, 1);
  engine::GUI::Reset();
}

// Each call has one bad setting, the earlier one having been put right: no flow, then zero runs,
// then zero attempts. Three errors and a null analysis show that each is turned away before any
// analysis is created.
TEST_F(RuntimeAnalyzerTest, BadSettingsLogAndStayIdle) {
  engine::GameObject* object = engine::GameObject::Create("Analyzer");
  auto* analyzer = object->AddComponent<RuntimeAnalyzer>();
  analyzer->AnalyseOnStart = false;
  analyzer->Analyze();
  analyzer->Flow = LineFlow(SetOf("rooms", {Crossing("room")}), 3);
  analyzer->RunCount = 0;
  analyzer->Analyze();
  analyzer->RunCount = 1;
  analyzer->AttemptsPerRun = 0;
  analyzer->Analyze();
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(analyzer->get_Analysis(), nullptr);
}

}  // namespace
