#pragma once
// One or two touches made from the mouse, so touch handling can be tried without a
// touch screen: the left button is finger 0; left Alt with the right button adds finger
// 1, which mirrors (or, with MirrorSecondTouch off and ParallelSecondTouch on, follows)
// the first finger's moves. Escape cancels the first finger.
#include <memory>
#include <vector>

#include "ui/core/df_touch_source.h"
#include "ui/core/df_tracked_touch.h"

class dfSimulatedTouchSource final : public dfTouchSource {
 public:
  bool get_MirrorSecondTouch() const { return MirrorSecondTouch_; }
  void set_MirrorSecondTouch(bool value) { MirrorSecondTouch_ = value; }
  bool get_ParallelSecondTouch() const { return ParallelSecondTouch_; }
  void set_ParallelSecondTouch(bool value) { ParallelSecondTouch_ = value; }

  int get_TouchCount() override;
  // Rebuilt on every read.
  const std::vector<dfTouchInfo>& get_Touches() override;
  void Update() override;
  dfTouchInfo GetTouch(int index) override;

 private:
  bool MirrorSecondTouch_ = false;
  bool ParallelSecondTouch_ = false;
  std::vector<dfTouchInfo> touches_;
  std::unique_ptr<dfTrackedTouch> primary_;
  std::unique_ptr<dfTrackedTouch> secondary_;
};
