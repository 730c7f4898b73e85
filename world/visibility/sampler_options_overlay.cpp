/*
 * Switches the visibility scheme and tunes its sampler at run time. Start takes the sampler from
 * the main camera, and its enabled flag becomes the initial on/off state. OnGUI writes slider
 * values straight into the sampler, and Apply later carries them to the renderer components, which
 * keep copies of their own. settingsChanged_ links the two: OnGUI sets it, and Update clears it
 * after applying on mouse release.
 */
#include "world/visibility/sampler_options_overlay.h"

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/math/rect.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/texture_file.h"
#include "engine/screen.h"
#include "world/visibility/sampled_light.h"
#include "world/visibility/sampled_renderer.h"
#include "world/visibility/sampled_toggle.h"
#include "world/visibility/visibility_names.h"
#include "world/visibility/visibility_sampler.h"

namespace {

// Widens byte by byte, which is right for plain ASCII such as the digits passed here.
std::u16string Text(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string FloatText(float v) {
  // Whole numbers as such, others with their fraction.
  if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
  // 2.5 becomes 2.500000 here and loses its zeros in the loop, leaving 2.5.
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

}  // namespace

// Half to even holds in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
float SamplerOptionsOverlay::RoundHalfToEven(float value) { return std::nearbyint(value); }

void SamplerOptionsOverlay::Awake() {
  icon_ = engine::TextureFile::Load(visibility_names::kIconPath);
  menuShown_ = false;
  settingsChanged_ = false;
}

void SamplerOptionsOverlay::Start() {
  engine::Camera* main = engine::Camera::main();
  sampler_ = main != nullptr ? main->GetComponent<VisibilitySampler>() : nullptr;
  optimisationOn_ = sampler_ && sampler_->enabled();
}

void SamplerOptionsOverlay::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::I)) {
    optimisationOn_ = !optimisationOn_;
    Apply();
  }
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) ToggleMenu();
  // Applying walks over the whole scene, so it waits for the end of the drag instead of running at
  // each slider step.
  if (engine::Input::GetMouseButtonUp(0) && settingsChanged_) {
    Apply();
    settingsChanged_ = false;
  }
}

void SamplerOptionsOverlay::OnGUI() {
  using engine::GUI;
  using engine::Rect;
  GUI::Label(Rect(25, 10, 360, 20), visibility_names::kHint);
  if (menuShown_) {
    if (!sampler_) {
      // Nothing to edit without a sampler.
      GUI::Label(Rect(25, 35, 320, 20), visibility_names::kNoSamplerText);
    } else {
      VisibilitySampler& s = *sampler_;
      struct Group {
        float low, high;
        int* whole;
        float* real;
      };
      // One of the two pointers is set in each row and tells the loop the field's type. The order
      // has to match kCaptions, as both use the same index.
      const Group groups[6] = {{10, 1500, &s.raysPerFrame, nullptr},    {10, 300, &s.timeoutFrames, nullptr},
                               {100, 3000, nullptr, &s.maxDistance},    {10, 300, nullptr, &s.level1Distance},
                               {10, 600, nullptr, &s.level2Distance},   {1, 100, nullptr, &s.distanceChange}};
      for (int i = 0; i < 6; ++i) {
        const float top = 35.0f + 30.0f * static_cast<float>(i);
        const Group& g = groups[i];
        GUI::Label(Rect(25, top, 320, 20), visibility_names::kCaptions[i]);
        const float current = g.whole != nullptr ? static_cast<float>(*g.whole) : *g.real;
        const float moved = RoundHalfToEven(GUI::HorizontalSlider(Rect(25, top + 20, 150, 20), current, g.low, g.high));
        if (g.whole != nullptr) {
          *g.whole = static_cast<int>(moved);
        } else {
          *g.real = moved;
        }
        const std::string value = g.whole != nullptr ? std::to_string(*g.whole) : FloatText(*g.real);
        GUI::Label(Rect(180, top + 15, 50, 20), Text(value));
      }
    }
  }
  if (optimisationOn_ && icon_ != nullptr) {
    GUI::Label(Rect(static_cast<float>(engine::Screen::width()) - 74.0f, 10, 64, 64), icon_.get());
  }
  if (GUI::changed) settingsChanged_ = true;
}

void SamplerOptionsOverlay::Apply() {
  // Has to come before the loop: SampledRenderer::Activate asks the sampler whether it is enabled
  // to choose between hiding and showing.
  if (sampler_) sampler_->set_enabled(optimisationOn_);
  for (engine::GameObject* object : engine::Object::FindObjectsOfType<engine::GameObject>()) {
    if (auto* r = object->GetComponent<SampledRenderer>()) {
      if (optimisationOn_) {
        r->ApplyDefaults();
        r->Activate();
        // Activate disables the component when the scheme goes off, so it has to be enabled again
        // here.
        r->set_enabled(true);
      } else {
        r->set_enabled(false);
        r->ApplyDefaults();
        r->Activate();
      }
    }
    if (auto* l = object->GetComponent<SampledLight>()) {
      if (optimisationOn_) {
        l->SuspendLight();
        l->set_enabled(true);
      } else {
        l->set_enabled(false);
        // With sampling stopped, no OnSampled call would come to turn the light on, so it is done
        // directly.
        if (auto* light = object->GetComponent<engine::Light>()) light->set_enabled(true);
      }
    }
    if (auto* t = object->GetComponent<SampledToggle>()) {
      if (optimisationOn_) {
        if (t->get_target() != nullptr) t->get_target()->set_enabled(false);
        t->set_enabled(true);
      } else {
        t->set_enabled(false);
        if (t->get_target() != nullptr) t->get_target()->set_enabled(true);
      }
    }
  }
}
