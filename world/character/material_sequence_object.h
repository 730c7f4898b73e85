#pragma once
// An interactive scene object that shows a sequence of materials on its renderer while
// it is switched on, each for `frameInterval` seconds, once through (the last one stays);
// switched off it shows its rest material.
#include <vector>

#include "engine/ref.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/routine.h"
#include "screens/level/interactive_object.h"

class MaterialSequenceObject : public InteractiveObject {
 public:
  void Activate(const std::optional<std::u16string>& entryName) override;
  void Deactivate() override;
  void Play();
  void Stop();

  bool get_IsPlaying() const { return isPlaying_; }
  int get_FrameIndex() const { return frameIndex_; }
  bool get_SequenceRunning() const { return sequence_.isRunning(); }

  // Scene data.
  void set_TargetRenderer(engine::Renderer* renderer) { targetRenderer_ = renderer; }
  void set_Materials(std::vector<engine::Ref<engine::Material>> materials) { materials_ = std::move(materials); }
  void set_RestMaterial(engine::Material* material) { restMaterial_ = material; }
  void set_FrameInterval(float seconds) { frameInterval_ = seconds; }

 private:
  engine::Routine Sequence();
  void Show(engine::Material* material);

  engine::Ref<engine::Renderer> targetRenderer_;
  std::vector<engine::Ref<engine::Material>> materials_;
  engine::Ref<engine::Material> restMaterial_;
  float frameInterval_ = 0.0f;
  int frameIndex_ = 0;
  bool isPlaying_ = false;
  engine::Coroutine sequence_;
};
