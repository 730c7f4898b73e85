#pragma once
// Keeps exactly one of a list of behaviours enabled and moves on to the next one, in
// order and round again, every `interval` seconds of game time.
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"

class BehaviourCycler : public engine::Behaviour {
 public:
  // The first behaviour on, all others off.
  void Start() override;
  void Update() override;

  const std::vector<engine::Ref<engine::Behaviour>>& get_Behaviours() const { return behaviours_; }
  int get_CurrentIndex() const { return currentIndex_; }

  // Scene data. A list given while cycling that is too short for the current turn
  // starts again at its first entry at the next switch.
  void set_Behaviours(std::vector<engine::Ref<engine::Behaviour>> behaviours);
  void set_Interval(float seconds) { interval_ = seconds; }

 private:
  void SetEnabled(int index, bool on);

  float interval_ = 0.75f;
  std::vector<engine::Ref<engine::Behaviour>> behaviours_;
  float countdown_ = 0.0f;
  int currentIndex_ = 0;
};
