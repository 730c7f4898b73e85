/*
 * Fits a camera's viewport rectangle to a wanted aspect ratio and converts that rectangle to
 * screen pixels for pointer handling. Awake picks the camera, copies the component's aspect into
 * the shared static state and calls ApplyViewport, which measures the screen at that moment. The
 * pixel getters read the camera's rectangle anew on each call. The bars follow a later change of
 * the screen's shape only when ApplyViewport runs again.
 */
#include "framework/aspect_ratio_camera.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/math/color.h"
#include "engine/screen.h"
#include "framework/framework_names.h"

namespace names = framework_names;

void AspectRatioCamera::Awake() {
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (camera == nullptr) camera = engine::Camera::main();
  if (camera == nullptr) {
    engine::Debug::LogError(names::kAspectCameraMissing);
    return;
  }
  camera_ = camera;
  wantedAspectInUse_ = wantedAspect_;
  ApplyViewport();
}

void AspectRatioCamera::ApplyViewport() {
  engine::Camera* camera = camera_.get();
  if (camera == nullptr) return;
  const float current = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  const float wanted = wantedAspectInUse_;
  // Shapes that agree to two decimals need no bars.
  if (static_cast<int>(current * 100.0f) == static_cast<int>(wanted * 100.0f)) {
    camera->set_rect(engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    // The background camera has a game object of its own, so the whole object goes with it.
    if (engine::Camera* background = backgroundCamera_.get()) engine::Object::Destroy(background->gameObject());
    backgroundCamera_.reset();
    return;
  }
  // Wide screen, bars left and right: 1920x1080 is 1.778, and a wanted 1.333 gives an inset of
  // 0.25, so x is 0.125 and the width 0.75, or 1440 pixels between bars of 240.
  if (current > wanted) {
    const float inset = 1.0f - wanted / current;
    camera->set_rect(engine::Rect(inset / 2.0f, 0.0f, 1.0f - inset, 1.0f));
  } else {
    // Tall screen, bars above and below: for 1280x1024 and a wanted 1.333 the inset is 0.0625 and
    // the height 0.9375, or 960 pixels between bars of 32.
    const float inset = 1.0f - current / wanted;
    camera->set_rect(engine::Rect(0.0f, inset / 2.0f, 1.0f, 1.0f - inset));
  }
  if (!backgroundCamera_) {
    engine::GameObject* object = engine::GameObject::Create(std::string(names::kAspectBackgroundCameraName));
    auto* background = object->AddComponent<engine::Camera>();
    // Drawn before everything else and drawing nothing but its black clear: the bars.
    background->set_depth(static_cast<float>(std::numeric_limits<int>::min()));
    background->set_clearFlags(engine::CameraClearFlags::SolidColor);
    background->set_backgroundColor(engine::Color::black);
    background->set_cullingMask(0);
    backgroundCamera_ = background;
  }
}

engine::Rect AspectRatioCamera::ViewportOrScreen() {
  if (engine::Camera* camera = camera_.get()) return camera->rect();
  return engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
}

// The cast drops the fraction, while get_ViewportPixelRect keeps it.
int AspectRatioCamera::get_ViewportPixelWidth() {
  return static_cast<int>(ViewportOrScreen().width * static_cast<float>(engine::Screen::width()));
}

int AspectRatioCamera::get_ViewportPixelHeight() {
  return static_cast<int>(ViewportOrScreen().height * static_cast<float>(engine::Screen::height()));
}

int AspectRatioCamera::get_ViewportPixelLeft() {
  return static_cast<int>(ViewportOrScreen().x * static_cast<float>(engine::Screen::width()));
}

int AspectRatioCamera::get_ViewportPixelBottom() {
  return static_cast<int>(ViewportOrScreen().y * static_cast<float>(engine::Screen::height()));
}

engine::Rect AspectRatioCamera::get_ViewportPixelRect() {
  const engine::Rect rect = ViewportOrScreen();
  const auto width = static_cast<float>(engine::Screen::width());
  const auto height = static_cast<float>(engine::Screen::height());
  return engine::Rect(rect.x * width, rect.y * height, rect.width * width, rect.height * height);
}

// Over the left or lower bar a coordinate comes out negative; nothing is clamped here.
engine::Vector2 AspectRatioCamera::get_PointerInViewport() {
  const engine::Vector3 pointer = engine::Input::mousePosition();
  return engine::Vector2(pointer.x - static_cast<float>(get_ViewportPixelLeft()),
                         pointer.y - static_cast<float>(get_ViewportPixelBottom()));
}

engine::Vector2 AspectRatioCamera::get_GuiPointerInViewport() {
  const engine::GuiEvent* event = engine::GuiEvent::current();
  const engine::Vector2 pointer = event != nullptr ? event->mousePosition : engine::Vector2(0.0f, 0.0f);
  const engine::Rect rect = get_ViewportPixelRect();
  // The result stays in screen pixels, not relative to the viewport: with side bars of 240 pixels,
  // an x of 100 becomes 240.
  return engine::Vector2(std::clamp(pointer.x, rect.x, rect.x + rect.width), std::clamp(pointer.y, rect.y, rect.y + rect.height));
}
