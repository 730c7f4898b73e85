#pragma once
// The device's touches (engine::Input), as toolkit touch samples. One instance.
#include <vector>

#include "ui/core/df_touch_source.h"

class dfMobileTouchInputSource final : public dfTouchSource {
 public:
  static dfMobileTouchInputSource* get_Instance();

  int get_TouchCount() override;
  const std::vector<dfTouchInfo>& get_Touches() override { return touches_; }
  void Update() override;
  dfTouchInfo GetTouch(int index) override;

 private:
  dfMobileTouchInputSource() = default;
  std::vector<dfTouchInfo> touches_;
};
