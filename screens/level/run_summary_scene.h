#pragma once
// The end-of-game scene, built in code on the engine's UI: the ending text at the top,
// the run's statistics in two blocks of label and value columns, three badges and the
// screen fader. The shelter session loads it by name at the end of a game;
// InstallRunSummaryScene registers the builder under that name.
#include <memory>

#include "engine/behaviour.h"
#include "engine/render/font.h"
#include "screens/level/run_summary_screen.h"
#include "simulation/text_variant_pool.h"

// Keeps what the scene's texts draw with for as long as the scene lives.
class RunSummaryAssets final : public engine::Behaviour {
 public:
  engine::Font* Font();
  TextVariantPool* EndingTexts();

 private:
  std::unique_ptr<engine::Font> font_;
  std::shared_ptr<TextVariantPool> endingTexts_;
};

RunSummaryScreen* BuildRunSummaryScene();
void InstallRunSummaryScene();
