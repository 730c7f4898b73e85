#include "screens/level/screen_fader.h"

#include "engine/gui/gui.h"
#include "engine/screen.h"
#include "framework/scene_loading_manager.h"
#include "framework/screen_transition.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "screens/level/input_gate.h"
#include "ui/core/df_control.h"

void ScreenFader::Awake() {
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) loader->set_Fader(this);
  fade_ = 0.0f;
  ScreenTransition::set_IsRunning(false);
}

void ScreenFader::SetFade(float value) {
  fade_ = value;
  if (!inputGate_ && !gateLookedFor_) {
    gateLookedFor_ = true;
    inputGate_ = engine::Object::FindObjectOfType<InputGate>();
  }
  if (engine::Behaviour* gate = inputGate_.get()) gate->set_enabled(value >= 1.0f);
}

void ScreenFader::OnGUI() {
  if (!overlayEnabled_ || fade_ >= 1.0f) return;
  const engine::Color tint = engine::GUI::color;
  engine::GUI::color = {0.0f, 0.0f, 0.0f, 1.0f - fade_};
  engine::GUI::DrawTexture(engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                                        static_cast<float>(engine::Screen::height())),
                           nullptr);
  engine::GUI::color = tint;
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
  control->set_Height(control->get_Width() / camera->aspect());
}

engine::Component* IndexedListHolder::GetAt(int index) const {
  if (index < 0 || index >= static_cast<int>(list_.size())) return nullptr;
  return list_[static_cast<std::size_t>(index)].get();
}
