#pragma once
// Letterboxes or pillarboxes a camera to a wanted aspect ratio; a black background
// camera paints the bars. The fitted camera and the wanted aspect are held statically
// so that screens can map pointer positions into the fitted viewport.
#include "engine/behaviour.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "engine/static_reset.h"

class AspectRatioCamera : public engine::Behaviour {
 public:
  static constexpr float kDefaultWantedAspect = 1.3333333f;

  // Fits the component's own camera, else the main camera; logs an error without one.
  void Awake() override;

  // Sets the controlled camera's viewport for the screen's current shape.
  static void ApplyViewport();

  // The viewport in pixels of the screen; the whole screen while no camera is fitted.
  static int get_ViewportPixelWidth();
  static int get_ViewportPixelHeight();
  static int get_ViewportPixelLeft();
  static int get_ViewportPixelBottom();
  static engine::Rect get_ViewportPixelRect();
  // The pointer in pixels relative to the viewport's bottom-left corner.
  static engine::Vector2 get_PointerInViewport();
  // The immediate-mode GUI event's pointer, each coordinate clamped into the viewport's
  // pixel rectangle (zero outside a GUI event).
  static engine::Vector2 get_GuiPointerInViewport();

  static engine::Camera* get_Camera() { return camera_.get(); }
  static engine::Camera* get_BackgroundCamera() { return backgroundCamera_.get(); }
  static float get_WantedAspect() { return wantedAspectInUse_; }
  // Forgets the fitted cameras and the wanted aspect (a player's teardown does this).
  static void ResetStatics() {
    wantedAspectInUse_ = kDefaultWantedAspect;
    camera_.reset();
    backgroundCamera_.reset();
  }

  // Scene data.
  float wantedAspect() const { return wantedAspect_; }
  void set_wantedAspect(float aspect) { wantedAspect_ = aspect; }

 private:
  static engine::Rect ViewportOrScreen();

  float wantedAspect_ = kDefaultWantedAspect;

  inline static float wantedAspectInUse_ = kDefaultWantedAspect;
  inline static engine::Ref<engine::Camera> camera_;
  inline static engine::Ref<engine::Camera> backgroundCamera_;
};

inline const bool kAspectRatioCameraResetRegistered =
    (engine::StaticReset::Register(&AspectRatioCamera::ResetStatics), true);
