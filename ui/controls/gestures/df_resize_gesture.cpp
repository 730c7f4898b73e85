/*
 * Runs a pinch as a state machine stepped by Update, with no input handlers to register. Two
 * touches on the collider first make the gesture Possible, a pinching movement then begins it, and
 * further pinching reports changes in finger distance. Any other touch count, or a finger off the
 * collider, ends it. Each report is the last step on its path through Update, so a handler may
 * destroy the gesture.
 */
#include "ui/controls/gestures/df_resize_gesture.h"

#include <cmath>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/value.h"
#include "ui/controls/gestures/df_gesture_report.h"

ENGINE_REFLECT(dfResizeGesture, engine::Behaviour) {
  r.Event("ResizeStart", &dfResizeGesture::ResizeStart);
  r.Event("ResizeMove", &dfResizeGesture::ResizeMove);
  r.Event("ResizeEnd", &dfResizeGesture::ResizeEnd);
}

using engine::Vector2;
using engine::Vector3;

void dfResizeGesture::Start() {
  hitCollider_ = gameObject()->GetComponent<engine::Collider>();
  // Update clears and refills this vector, and clear keeps the capacity, so polling does not
  // allocate on each frame.
  touches_.reserve(2);
  if (!raycastCamera_ || !hitCollider_) {
    // Once here, rather than a failed ray test on every frame with two touches.
    engine::Debug::LogError(kMissingParts);
    set_enabled(false);
  }
}

Vector2 dfResizeGesture::GetCenter(const std::vector<engine::Touch>& touches) {
  Vector2 sum;
  for (const engine::Touch& touch : touches) sum += touch.position;
  return touches.empty() ? sum : sum / static_cast<float>(touches.size());
}

// Only x and y of the world point are used. The ray runs along z from -20 for 100 units, so the
// collider must be met between z = -20 and z = 80.
bool dfResizeGesture::IsTouchOverControl(const engine::Touch& touch) {
  engine::Camera* camera = raycastCamera_.get();
  engine::Collider* collider = hitCollider_.get();
  if (camera == nullptr || collider == nullptr) return false;
  const Vector3 w = camera->ScreenToWorldPoint(Vector3(touch.position.x, touch.position.y, 0.0f));
  engine::RaycastHit hit;
  return collider->Raycast(engine::Ray(Vector3(w.x, w.y, -20.0f), Vector3(0.0f, 0.0f, 1.0f)), hit, 100.0f);
}

// Compares each finger's direction of movement with the line through both fingers; one finger over
// the threshold is enough. Moving at 60 degrees to the line gives 0.5 and counts, at 80 degrees
// about 0.17 and does not. The absolute value accepts both spreading and closing.
bool dfResizeGesture::IsResizing(const std::vector<engine::Touch>& touches) {
  if (touches.size() < 2) return false;
  const float frame = engine::Time::deltaTime();
  const Vector2 m0 = (touches[0].deltaPosition * (frame / touches[0].deltaTime)).normalized();
  const Vector2 m1 = (touches[1].deltaPosition * (frame / touches[1].deltaTime)).normalized();
  const float a = Vector2::Dot(m0, (touches[0].position - touches[1].position).normalized());
  const float b = Vector2::Dot(m1, (touches[1].position - touches[0].position).normalized());
  return std::fabs(a) >= kPinchThreshold || std::fabs(b) >= kPinchThreshold;
}

bool dfResizeGesture::report(dfGestureEventHandler<dfResizeGesture>& event, const char* message) {
  return dfReportGesture(this, event, message);
}

void dfResizeGesture::Update() {
  const int count = engine::Input::touchCount();
  touches_.clear();
  if (count == 2) {
    touches_.push_back(engine::Input::GetTouch(0));
    touches_.push_back(engine::Input::GetTouch(1));
    if (IsTouchOverControl(touches_[0]) && IsTouchOverControl(touches_[1])) {
      if (state_ == dfGestureState::None || state_ == dfGestureState::Cancelled || state_ == dfGestureState::Ended) {
        state_ = dfGestureState::Possible;
        return;
      }
      if (state_ == dfGestureState::Possible) {
        if (!IsResizing(touches_)) return;
        state_ = dfGestureState::Began;
        currentPosition_ = startPosition_ = GetCenter(touches_);
        // Baseline for the first move: if the fingers begin 100 apart and are next measured at
        // 110, SizeDelta is 10.
        lastDistance_ = Vector2::Distance(touches_[0].position, touches_[1].position);
        sizeDelta_ = 0.0f;
        report(ResizeStart, kResizeStartMessage);
        return;
      }
      if (state_ == dfGestureState::Began || state_ == dfGestureState::Changed) {
        // lastDistance_ stays as it was on a skipped frame, so the next reported delta includes
        // any change made meanwhile.
        if (!IsResizing(touches_)) return;
        state_ = dfGestureState::Changed;
        currentPosition_ = GetCenter(touches_);
        const float d = Vector2::Distance(touches_[0].position, touches_[1].position);
        sizeDelta_ = d - lastDistance_;
        lastDistance_ = d;
        report(ResizeMove, kResizeMoveMessage);
      }
      return;
    }
  }
  if (state_ == dfGestureState::Began || state_ == dfGestureState::Changed) {
    // A pinch that never got past its start counts as Cancelled, yet ResizeEnd is reported either
    // way, so each ResizeStart can be paired with an end.
    state_ = state_ == dfGestureState::Began ? dfGestureState::Cancelled : dfGestureState::Ended;
    sizeDelta_ = 0.0f;
    lastDistance_ = 0.0f;
    report(ResizeEnd, kResizeEndMessage);
  } else {
    state_ = dfGestureState::None;
  }
}
