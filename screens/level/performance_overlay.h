#pragma once
// An on-screen read-out, refreshed at most every update interval of real time: screen
// size, the GUI manager's draw calls and triangles of its last render, memory in use and
// the mean frames per second since the last refresh.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/controls/df_label.h"

class PerformanceOverlay : public engine::Behaviour {
 public:
  // Without a label on its object it disables itself and throws: the scene is wrong.
  void Start() override;
  void Update() override;

  void set_UpdateInterval(float value) { updateInterval_ = value; }

 private:
  float updateInterval_ = 0.5f;
  engine::Ref<dfLabel> label_;
  engine::Ref<dfGUIManager> manager_;
  float lastUpdateTime_ = 0.0f;
  int frameCount_ = 0;
};
