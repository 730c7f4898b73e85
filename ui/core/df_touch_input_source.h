#pragma once
// Base of behaviours that offer a touch source to the input manager on their object;
// the one with the highest priority that offers a source is used.
#include "engine/behaviour.h"
#include "ui/core/df_touch_source.h"

class dfTouchInputSource : public engine::Behaviour {
 public:
  int Priority = 0;
  // Lent for as long as this component lives; null offers nothing.
  virtual dfTouchSource* get_Source() = 0;
};
