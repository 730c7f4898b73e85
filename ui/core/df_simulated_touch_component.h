#pragma once
// Offers a mouse-driven touch source to the input manager on its object. With
// EditorOnly set it offers nothing outside the editor, which this build never is.
#include <memory>

#include "ui/core/df_simulated_touch_source.h"
#include "ui/core/df_touch_input_source.h"

class dfSimulatedTouchComponent final : public dfTouchInputSource {
 public:
  bool EditorOnly = true;

  dfTouchSource* get_Source() override;
  // Shift moves the second touch in parallel; nothing held mirrors it; Control alone
  // keeps it still.
  void Update() override;

 private:
  std::unique_ptr<dfSimulatedTouchSource> source_;
};
