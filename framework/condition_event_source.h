#pragma once
// Raises Triggered, once a frame, while the watched object's condition holds.
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/ref.h"

// What a watched object offers: its condition.
class WatchedCondition {
 public:
  virtual ~WatchedCondition() = default;
  virtual bool IsConditionMet() = 0;
};

class ConditionEventSource : public engine::Behaviour {
 public:
  // The sender; there is no event data.
  engine::Event<engine::Object*> Triggered;

  void Update() override { Poll(); }
  void Poll();
  // Scene data: a behaviour that is a WatchedCondition.
  void set_Watched(engine::Behaviour* watched) { watched_ = watched; }

 private:
  engine::Ref<engine::Behaviour> watched_;
};
