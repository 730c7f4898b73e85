/*
 * Runs each enable as a countdown, then a fade: OnEnable resets both timers, and Update uses up
 * delayLeft before it advances elapsed.
 */
#include "world/effects/light_fade.h"

#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/light.h"
#include "engine/time.h"

void LightFade::Awake() {
  if (const engine::Light* light = GetComponent<engine::Light>()) startIntensity = light->intensity();
}

void LightFade::OnEnable() {
  elapsed = 0.0f;
  delayLeft = delay;
  if (delay > 0.0f) {
    if (engine::Light* light = GetComponent<engine::Light>()) light->set_enabled(false);
  }
}

void LightFade::Update() {
  engine::Light* light = GetComponent<engine::Light>();
  const float dt = engine::Time::deltaTime();
  if (delayLeft > 0.0f) {
    delayLeft -= dt;
    if (delayLeft <= 0.0f && light != nullptr) light->set_enabled(true);
    // The frame that ends the delay only switches the light on; the fade starts on the next one.
    return;
  }
  // A duration of 0 gives an infinite or undefined share: no fade at all.
  const float share = duration > 0.0f ? elapsed / duration : 1.0f;
  if (share < 1.0f) {
    if (light != nullptr) {
      // Fading from 4 to 0 over 2 seconds, an elapsed time of 0.5 gives share 0.25 and intensity
      // 3.
      light->set_intensity(engine::Mathf::Lerp(startIntensity, targetIntensity, engine::Mathf::Clamp01(share)));
    }
    // Counted without a light too, so destroyAtEnd still takes effect.
    elapsed += dt;
  } else if (destroyAtEnd) {
    engine::Object::Destroy(gameObject());
  }
}
