#pragma once
// Keeps a point or spot light off until the camera sees a spot it lights: at start it
// casts probe rays from the light and places probe spheres (children of the light) where
// they meet geometry; a sampling ray on a probe reaches this component through the
// probe's parent and switches the light on. Some frames after the samples stop it
// re-checks its last sampled spot and switches off otherwise.
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"
#include "engine/ref.h"
#include "engine/render/light.h"
#include "world/visibility/sampled_behaviour.h"
#include "world/visibility/visibility_sampler.h"

class SampledLight : public SampledBehaviour {
 public:
  int probeCount = 0;
  float probeRadius = 0.0f;

  void Awake() override { Init(); }
  void Init() override;
  void Start() override;
  void Update() override;
  void OnSampled(const engine::RaycastHit& hit) override;
  void ApplyDefaults();
  void SuspendLight();
  void SwitchOff();

  bool get_switchedOff() const { return switchedOff_; }
  int get_activeProbeCount() const { return activeProbeCount_; }
  engine::GameObject* get_lastProbe() const { return lastProbe_.get(); }

  // Registers the probe prefab (an asset of the game): one sphere trigger.
  static void RegisterProbePrefab();

 private:
  void PlaceProbe(const engine::Vector3& direction);

  int activeProbeCount_ = 0;
  float activeProbeRadius_ = 0.0f;
  engine::Ref<engine::GameObject> lastProbe_;
  engine::RaycastHit probeHit_;
  engine::Vector3 sampledPoint_;
  engine::Vector3 lightPosition_;
  float lightRange_ = 0.0f;
  float spotAngle_ = 0.0f;
  engine::Ray probeRay_;
  engine::Vector3 probeDirection_;
  int lastSampledFrame_ = 0;
  engine::Ref<VisibilitySampler> sampler_;
  int framePhase_ = 0;
  bool switchedOff_ = false;
  engine::Transform* lightTransform_ = nullptr;
  int ownLayer_ = 0;
  engine::Vector2 discOffset_;
  engine::RaycastHit checkHit_;
  engine::Ray checkRay_;
  engine::Vector3 checkPoint_;
};
