#pragma once
// Fixes the render queue of the renderer's own materials at start: material i takes
// queue value i, for as many as both lists have.
#include <vector>

#include "engine/behaviour.h"

class SetRenderQueue : public engine::Behaviour {
 public:
  static constexpr const char* kMenuPath = "Rendering/SetRenderQueue";

  void Start() override;

  void set_Queues(std::vector<int> queues) { queues_ = std::move(queues); }

 private:
  std::vector<int> queues_{3000};
};
