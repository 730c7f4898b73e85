/*
 * Fades the screen by writing one number into a material shown on a full-screen image, and holds
 * three small independent scene helpers. SetFade is the centre: it creates the material on first
 * need, passes the value on and switches the input gate. CreateMaterial obtains the image through
 * EnsureOverlay, which builds one if the scene supplied none. Showing the image is a separate
 * step, SetOverlayEnabled, so a fade value alone does not make a disabled overlay visible.
 */
#include "screens/level/screen_fader.h"

#include "framework/scene_loading_manager.h"
#include "framework/screen_transition.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "screens/level/input_gate.h"
#include "ui/core/df_control.h"

ScreenFader::ScreenFader()
    : shader_(engine::Shader::Find(engine::Shader::kUIFadeName)), fadeProperty_(engine::Shader::kFadePropertyName) {}

// A copy takes the settings and references (a cloned tree redirects them to its own
// objects); the material stays with the original, and the copy makes its own.
ScreenFader::ScreenFader(const ScreenFader& other)
    : engine::Behaviour(other),
      shader_(other.shader_),
      fadeProperty_(other.fadeProperty_),
      overlay_(other.overlay_),
      inputGate_(other.inputGate_),
      fade_(other.fade_) {}

void ScreenFader::Awake() {
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) loader->set_Fader(this);
  // Written directly instead of through SetFade, so waking up creates no material and leaves the
  // input gate as it was.
  fade_ = 0.0f;
  if (engine::ui::Image* overlay = overlay_.get()) overlay->set_preserveAspect(true);
  // Screens that ignore input during a transition, such as the run summary, would stay blocked if
  // the flag survived from the previous scene.
  ScreenTransition::set_IsRunning(false);
}

void ScreenFader::OnDestroy() {
  // The overlay must let go of the material before it is destroyed below. A different material
  // assigned to the overlay is left alone.
  if (engine::ui::Image* overlay = overlay_.get(); overlay != nullptr && overlay->material() == material_.get()) {
    overlay->set_material(nullptr);
  }
  material_.reset();
}

engine::ui::Image* ScreenFader::EnsureOverlay() {
  if (engine::ui::Image* overlay = overlay_.get()) return overlay;
  engine::GameObject* object = engine::GameObject::Create("FadeOverlay", transform());
  object->AddComponent<engine::ui::Canvas>()->set_drawOrder(kOverlayDrawOrder);
  engine::ui::RectTransform* rect = engine::ui::RectOf(object);
  // Anchors at opposite corners with no extra size stretch the image over its whole parent.
  rect->set_anchorMin({0.0f, 0.0f});
  rect->set_anchorMax({1.0f, 1.0f});
  rect->set_sizeDelta({0.0f, 0.0f});
  auto* overlay = object->AddComponent<engine::ui::Image>();
  overlay->set_color({0.0f, 0.0f, 0.0f, 1.0f});
  overlay->set_takesPointerHits(false);
  overlay->set_preserveAspect(true);
  overlay->set_enabled(false);
  overlay_ = overlay;
  return overlay;
}

void ScreenFader::CreateMaterial() {
  // Stands before the early return, so a later call can still find a gate when the material
  // already exists.
  if (!inputGate_) inputGate_ = engine::Object::FindObjectOfType<InputGate>();
  if (material_) return;
  engine::Shader* shader = shader_.get();
  if (shader == nullptr) {
    engine::Debug::LogError("ScreenFader: no shader for the fade material");
    return;
  }
  material_ = std::make_unique<engine::Material>(shader, "ScreenFade");
  material_->SetFloat(engine::Shader::PropertyToID(kSecondProperty), kSecondPropertyValue);
  EnsureOverlay()->set_material(material_.get());
}

void ScreenFader::SetFade(float value) {
  fade_ = value;
  if (!material_) CreateMaterial();
  const int id = engine::Shader::PropertyToID(fadeProperty_);
  if (material_) material_->SetFloat(id, value);
  engine::ui::Image* overlay = overlay_.get();
  // The overlay may show a material other than the fader's own; the value goes there too, or the
  // visible fade would not move.
  if (engine::Material* rendering = overlay != nullptr ? overlay->material() : nullptr;
      rendering != nullptr && rendering != material_.get()) {
    rendering->SetFloat(id, value);
  }
  // A value of 0.99 still keeps the gate disabled; 1 or more opens it.
  if (engine::Behaviour* gate = inputGate_.get()) gate->set_enabled(value >= 1.0f);
}

void ScreenFader::SetOverlayEnabled(bool enabled) { EnsureOverlay()->set_enabled(enabled); }

bool ScreenFader::get_OverlayEnabled() const {
  const engine::ui::Image* overlay = overlay_.get();
  return overlay != nullptr && overlay->enabled();
}

void SelfActivator::SetActive(bool active) { gameObject()->SetActive(active); }

void AspectHeightControl::SetParts(dfControl* control, engine::Camera* camera) {
  control_ = control;
  camera_ = camera;
}

void AspectHeightControl::Start() {
  dfControl* control = control_.get();
  engine::Camera* camera = camera_.get();
  if (control == nullptr || camera == nullptr) {
    engine::Debug::Log(std::string("AspectHeightControl: control ") + (control != nullptr ? "set" : "missing") +
                       ", camera " + (camera != nullptr ? "set" : "missing"));
    return;
  }
  // A width of 1280 at an aspect of 1.6 gives a height of 800. This is worked out once, at Start.
  control->set_Height(control->get_Width() / camera->aspect());
}

engine::Component* IndexedListHolder::GetAt(int index) const {
  if (index < 0 || index >= static_cast<int>(list_.size())) return nullptr;
  return list_[static_cast<std::size_t>(index)].get();
}
