#pragma once
// A drag with one pointer (mainly vertical to begin) or with several fingers (any
// direction, by their centroid). Reports its steps in Delta through its three events; it
// sends no messages. The journal turns pages from these events.
#include <vector>

#include "ui/core/df_control_event_args.h"
#include "ui/core/df_gesture.h"

class dfPanGesture : public dfGesture {
 public:
  // The start position while no pan is tracked.
  static constexpr float kNoStart = -3.4028235e38f;

  dfGestureEventHandler<dfPanGesture> PanStart, PanMove, PanEnd;

  float get_MinimumDistance() const { return minimumDistance_; }
  void set_MinimumDistance(float value) { minimumDistance_ = value; }
  engine::Vector2 get_Delta() const { return delta_; }
  void set_Delta(engine::Vector2 value) { delta_ = value; }

  // Nothing to prepare; defined with the class so its message handlers are registered.
  void Start() override;
  void OnMouseDown(dfControl* source, dfMouseEventArgs* args);
  void OnMouseMove(dfControl* source, dfMouseEventArgs* args);
  void OnMouseUp(dfControl* source, dfMouseEventArgs* args);
  void OnMultiTouch(dfControl* source, dfTouchEventArgs* args);
  void OnMultiTouchEnd(dfControl* source);
  void EndGesture();

  static engine::Vector2 GetCenter(const std::vector<dfTouchInfo>& touches);

 private:
  float minimumDistance_ = 25.0f;
  float maxHorizontalDrift_ = 25.0f;
  bool isMultiTouch_ = false;
  engine::Vector2 delta_{};
};
