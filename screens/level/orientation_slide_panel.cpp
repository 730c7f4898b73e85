/*
 * Follows the orientation watcher only while enabled and places the rect relative to the home
 * position; orientations other than the two landscape ones leave it where it is.
 */
#include "screens/level/orientation_slide_panel.h"

#include "framework/orientation_watcher.h"

void OrientationSlidePanel::OnEnable() {
  OrientationWatcher::add_OrientationChanged(this, &OrientationSlidePanel::OnOrientationChanged);
  if (rect_) home_ = rect_->anchoredPosition();
}

void OrientationSlidePanel::OnDisable() {
  OrientationWatcher::remove_OrientationChanged(this, &OrientationSlidePanel::OnOrientationChanged);
}

void OrientationSlidePanel::OnOrientationChanged(engine::DeviceOrientation orientation) {
  if (!rect_) return;
  if (orientation == engine::DeviceOrientation::LandscapeLeft) {
    // Measured from home_, so repeated events do not add up: a home x of 10 gives 60 each time.
    rect_->set_anchoredPosition(home_ + engine::Vector2(kShift, 0.0f));
  } else if (orientation == engine::DeviceOrientation::LandscapeRight) {
    rect_->set_anchoredPosition(home_);
  }
}
