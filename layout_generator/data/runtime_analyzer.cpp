/*
 * Drives a batch of generator runs as a small state machine. Analyze checks the settings and sets
 * the counters, Update makes runs until the count or the time limit is reached, and BuildReport
 * turns the collected figures into text. A runsToDo_ above 0 marks an analysis in progress; the
 * overlay reads the same counters to show how far it is.
 */
#include "layout_generator/data/runtime_analyzer.h"

#include "engine/debug.h"
#include "engine/gui/gui.h"
#include "engine/math/mathf.h"
#include "engine/object.h"
#include "engine/screen.h"
#include "engine/stopwatch.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"

// Copies the settings only: the copy gets a generator of its own and starts with no analysis,
// report or counters.
RuntimeAnalyzer::RuntimeAnalyzer(const RuntimeAnalyzer& other)
    : engine::Behaviour(other), Flow(other.Flow), RunCount(other.RunCount), AttemptsPerRun(other.AttemptsPerRun),
      AnalyseOnStart(other.AnalyseOnStart), TimeLimitSeconds(other.TimeLimitSeconds),
      FrameBudgetSeconds(other.FrameBudgetSeconds), Generator(std::make_unique<DungeonGenerator>()) {}

void RuntimeAnalyzer::Start() {
  if (AnalyseOnStart) Analyze();
}

// Every setting is checked before anything is changed, so a refused call leaves the generator and
// the counters as they were.
void RuntimeAnalyzer::Analyze() {
  if (!Flow) {
    engine::Debug::LogError("Layout analysis: no flow to analyse");
    return;
  }
  if (RunCount < 1) {
    engine::Debug::LogError("Layout analysis: the run count must be at least 1");
    return;
  }
  if (AttemptsPerRun < 1) {
    engine::Debug::LogError("Layout analysis: the attempts per run must be at least 1");
    return;
  }
  // Kept so that BuildReport can put the generator's flag back after the runs.
  savedRandomizeFlag_ = Generator->RandomizeSeed;
  Generator->Flow = Flow;
  Generator->MaxAttempts = AttemptsPerRun;
  Generator->RandomizeSeed = true;
  analysis_ = std::make_unique<GenerationAnalysis>(RunCount);
  elapsedSeconds_ = 0.0;
  timedOut_ = false;
  runsToDo_ = RunCount;
  runsDone_ = 0;
}

void RuntimeAnalyzer::Update() {
  if (runsToDo_ < 1) return;
  // The budget is checked before each run but the first, so every frame with runs left
  // makes one, whatever the budget.
  engine::Stopwatch watch = engine::Stopwatch::StartNew();
  bool first = true;
  for (std::int32_t i = runsToDo_ - runsDone_; i > 0; --i) {
    // With a budget of 0.1 s and runs of 0.04 s, the checks see 0.04, 0.08 and 0.12, so three runs
    // are made. A run is not interrupted, so a frame can go over its budget.
    if (!first && watch.ElapsedSeconds() >= FrameBudgetSeconds) break;
    first = false;
    if (Generator->Generate()) {
      analysis_->IncrementSuccessCount();
      analysis_->Add(Generator->get_Stats());
    }
    // Failed runs count here too, so a flow that never succeeds still reaches the end; only
    // successful ones add their stats.
    ++runsDone_;
  }
  // Sums the time spent in the loop above, not the time between frames, so the limit below
  // measures generating time.
  elapsedSeconds_ += watch.ElapsedSeconds();
  // Tested after the frame's runs, so the limit can be passed by as much as one frame's work. It
  // comes before the count test, so reaching the limit on the last run also counts as timed out.
  if (TimeLimitSeconds > 0.0f && elapsedSeconds_ >= TimeLimitSeconds) {
    timedOut_ = true;
  } else if (runsDone_ < runsToDo_) {
    return;
  }
  // From here on Update returns at once, until Analyze is called again.
  runsToDo_ = 0;
  analysis_->Analyze();
  if (engine::GameObject* root = Generator->RootObject.get()) engine::Object::Destroy(root);
  BuildReport();
}

void RuntimeAnalyzer::BuildReport() {
  Generator->RandomizeSeed = savedRandomizeFlag_;
  report_.clear();
  if (!analysis_) return;
  const GenerationAnalysis& a = *analysis_;
  engine::Debug::Log("Deepest branches: " + a.DeepestBranches.ToString());
  if (timedOut_) report_ += "Stopped at the time limit.\n";
  const std::int32_t runs = timedOut_ ? a.IterationCount : a.TargetIterations;
  report_ += "Runs: " + engine::ToText(runs) + " with at most " + engine::ToText(AttemptsPerRun) + " attempts each\n";
  report_ += "Generation time: " + engine::ToText(elapsedSeconds_) + " s\n";
  report_ += "Succeeded: " + engine::ToText(engine::Mathf::RoundToInt(a.SuccessPercentage())) + "% (" +
             engine::ToText(a.TargetIterations - a.SuccessCount) + " failed)\n";
  report_ += "\n\nTimes (ms)\n";
  report_ += "Pre-processing: " + a.PreProcessTimes.ToString() + "\n";
  report_ += "Main path: " + a.MainPathTimes.ToString() + "\n";
  report_ += "Branches: " + a.BranchTimes.ToString() + "\n";
  report_ += "Finishing: " + a.PostProcessTimes.ToString() + "\n";
  report_ += "----\n";
  report_ += "Total: " + a.TotalTimes.ToString() + "\n";
  report_ += "\n\nTiles\n";
  report_ += "Main path: " + a.MainPathTileCounts.ToString() + "\n";
  report_ += "Branches: " + a.BranchTileCounts.ToString() + "\n";
  report_ += "----\n";
  report_ += "All: " + a.TileCounts.ToString() + "\n";
  report_ += "\n\nRetries: " + a.RetryCounts.ToString() + "\n";
}

std::string RuntimeAnalyzer::OverlayText() const {
  if (!analysis_) return {};
  if (!report_.empty()) return report_;
  // 25 of 200 runs give 12.5 before rounding; the test avoids dividing by zero when no runs are
  // set.
  const float share = runsToDo_ > 0 ? static_cast<float>(runsDone_) / static_cast<float>(runsToDo_) * 100.0f : 0.0f;
  std::string text = "Analysing: " + engine::ToText(runsDone_) + " of " + engine::ToText(runsToDo_) + " (" +
                     engine::ToText(engine::Mathf::RoundToInt(share)) + "%)";
  if (analysis_->SuccessCount < analysis_->IterationCount) {
    text += ", failed " + engine::ToText(analysis_->IterationCount - analysis_->SuccessCount);
  }
  return text;
}

void RuntimeAnalyzer::DrawOverlay() {
  const std::string text = OverlayText();
  if (text.empty()) return;
  // The offset of 10 and the 20 taken off leave an equal margin on each side: a width of 1920
  // gives a label from 10 to 1910.
  engine::GUI::Label(engine::Rect(10.0f, 10.0f, static_cast<float>(engine::Screen::width()) - 20.0f,
                                  static_cast<float>(engine::Screen::height()) - 20.0f),
                     engine::ToUtf16(text));
}
