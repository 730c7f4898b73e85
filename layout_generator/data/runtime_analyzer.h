#pragma once
// A scene component for tuning flows: runs the generator many times, spread over frames
// within a time budget per frame, summarises the successful runs and builds a report.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/data/generation_stats.h"

class RuntimeAnalyzer final : public engine::Behaviour {
 public:
  RuntimeAnalyzer() : Generator(std::make_unique<DungeonGenerator>()) {}
  RuntimeAnalyzer(const RuntimeAnalyzer& other);

  std::shared_ptr<DungeonFlow> Flow;
  std::int32_t RunCount = 100;
  std::int32_t AttemptsPerRun = 20;
  bool AnalyseOnStart = true;
  // 0 or less: no limit.
  float TimeLimitSeconds = 0.0f;
  float FrameBudgetSeconds = 0.1f;
  std::unique_ptr<DungeonGenerator> Generator;

  const GenerationAnalysis* get_Analysis() const { return analysis_.get(); }
  const std::string& get_Report() const { return report_; }
  std::int32_t get_RunsToDo() const { return runsToDo_; }
  std::int32_t get_RunsDone() const { return runsDone_; }
  double get_ElapsedSeconds() const { return elapsedSeconds_; }
  bool get_TimedOut() const { return timedOut_; }

  void Start() override;
  // Starts a new analysis (logs an error and stays idle on a bad setting).
  void Analyze();
  void Update() override;
  void BuildReport();
  // The one label the overlay shows: the report once built, else the progress line;
  // empty while no analysis exists.
  std::string OverlayText() const;
  // The immediate-mode GUI callback: the overlay text as one label.
  void OnGUI() override { DrawOverlay(); }
  void DrawOverlay();

 private:
  std::unique_ptr<GenerationAnalysis> analysis_;
  std::string report_;
  std::int32_t runsToDo_ = 0;
  std::int32_t runsDone_ = 0;
  double elapsedSeconds_ = 0.0;
  bool timedOut_ = false;
  bool savedRandomizeFlag_ = false;
};
