/*
 * Switches through a list of behaviours on a countdown that Start fills and Update drains, turning
 * the current entry off before the next one on.
 */
#include "world/character/behaviour_cycler.h"

#include "engine/time.h"

void BehaviourCycler::Start() {
  for (int i = 0; i < static_cast<int>(behaviours_.size()); ++i) SetEnabled(i, i == 0);
  countdown_ = interval_;
}

void BehaviourCycler::Update() {
  const int count = static_cast<int>(behaviours_.size());
  if (count == 0) return;
  countdown_ -= engine::Time::deltaTime();
  if (countdown_ >= 0.0f) return;
  // Adding the interval carries the overshoot over: at -0.1 with 0.75 the next turn lasts 0.65.
  countdown_ += interval_;
  SetEnabled(currentIndex_, false);
  currentIndex_ = (currentIndex_ + 1) % count;
  SetEnabled(currentIndex_, true);
}

void BehaviourCycler::set_Behaviours(std::vector<engine::Ref<engine::Behaviour>> behaviours) {
  behaviours_ = std::move(behaviours);
  // The turn must name an entry of the list it is read from.
  if (currentIndex_ >= static_cast<int>(behaviours_.size())) currentIndex_ = 0;
}

void BehaviourCycler::SetEnabled(int index, bool on) {
  // An empty entry is skipped here but still takes its turn.
  if (engine::Behaviour* behaviour = behaviours_[static_cast<std::size_t>(index)].get()) behaviour->set_enabled(on);
}
