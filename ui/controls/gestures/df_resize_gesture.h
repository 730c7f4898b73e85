#pragma once
// A two-finger pinch: polls the engine's touches every frame, checks by a ray cast through
// raycastCamera that both fingers are on its object's collider, and reports the change of
// the finger distance in SizeDelta. Without its camera or collider it logs one error at
// start-up and disables itself.
#include <vector>

#include "engine/input/touch.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "ui/core/df_gesture.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

class dfResizeGesture : public dfGesture {
 public:
  static constexpr const char* kResizeStartMessage = "OnResizeGestureStart";
  static constexpr const char* kResizeMoveMessage = "OnResizeGestureUpdate";
  static constexpr const char* kResizeEndMessage = "OnResizeGestureEnd";
  static constexpr const char* kMissingParts =
      "dfResizeGesture needs a ray camera and a collider on its object; the gesture is disabled";
  // 1 - pi / 4: a finger whose step points at least this much along the line through
  // both fingers is pinching rather than twisting.
  static constexpr float kPinchThreshold = 0.21460184f;

  dfGestureEventHandler<dfResizeGesture> ResizeStart, ResizeMove, ResizeEnd;

  engine::Camera* get_RaycastCamera() const { return raycastCamera_.get(); }
  void set_RaycastCamera(engine::Camera* value) { raycastCamera_ = value; }
  float get_SizeDelta() const { return sizeDelta_; }
  void set_SizeDelta(float value) { sizeDelta_ = value; }

  void Start() override;
  void Update() override;

  bool IsTouchOverControl(const engine::Touch& touch);
  static bool IsResizing(const std::vector<engine::Touch>& touches);
  static engine::Vector2 GetCenter(const std::vector<engine::Touch>& touches);

 private:
  bool report(dfGestureEventHandler<dfResizeGesture>& event, const char* message);

  engine::Ref<engine::Camera> raycastCamera_;
  float sizeDelta_ = 0.0f;
  float lastDistance_ = 0.0f;
  engine::Ref<engine::Collider> hitCollider_;
  std::vector<engine::Touch> touches_;
};
