#pragma once
// Where an input manager's touches come from: sampled once per frame, then read.
#include <vector>

#include "ui/core/df_control_event_args.h"

class dfTouchSource {
 public:
  virtual ~dfTouchSource() = default;
  virtual int get_TouchCount() = 0;
  // The samples of this frame; valid until the next Update.
  virtual const std::vector<dfTouchInfo>& get_Touches() = 0;
  virtual void Update() = 0;
  virtual dfTouchInfo GetTouch(int index) = 0;
};
