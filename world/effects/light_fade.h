#pragma once
// Fades the light on its object from the intensity it had on waking to targetIntensity
// over `duration` seconds, after `delay` seconds dark; each enable starts over, so a
// pooled copy replays. With destroyAtEnd the object goes once the fade is over.
#include "engine/behaviour.h"

class LightFade : public engine::Behaviour {
 public:
  float duration = 1.0f;
  float delay = 0.0f;
  float targetIntensity = 0.0f;
  // Recorded on wake.
  float startIntensity = 0.0f;
  // The prefab pool clears it on its copies.
  bool destroyAtEnd = false;
  float elapsed = 0.0f;
  float delayLeft = 0.0f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};
