#include "screens/level/screen_fader.h"

#include "engine/gui/gui.h"
#include "engine/screen.h"
#include "framework/scene_loading_manager.h"
#include "framework/screen_transition.h"

void ScreenFader::Awake() {
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) loader->set_Fader(this);
  fade_ = 0.0f;
  ScreenTransition::set_IsRunning(false);
}

void ScreenFader::SetFade(float value) {
  fade_ = value;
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
