#pragma once
// The camera side of the ray-sampled visibility scheme: on the main camera it casts
// raysPerFrame + 1 rays a frame through a Halton pattern of viewport points of a hidden
// sampling camera and tells the sampled component of every object hit that it was seen.
// It holds the settings the sampled components read, and at start attaches the right
// sampled component to every object carrying the sample tag.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "world/visibility/sampled_behaviour.h"

class VisibilitySampler : public engine::Behaviour {
 public:
  // Settings (scene data; the options overlay writes six of them).
  std::string sampleTag;
  int sampleMask = -1;
  int visibleLayer = 0;
  int raysPerFrame = 100;
  float samplerFieldOfView = 60.0f;
  bool occlusionCheck = false;
  float maxDistance = 100.0f;
  int timeoutFrames = 30;
  bool shadowShaderSwap = false;
  float level1Distance = 20.0f;
  float level2Distance = 40.0f;
  float distanceChange = 5.0f;
  int probeCount = 8;
  float probeRadius = 0.5f;

  // The Halton radical inverse of `index` in `base` (0 for 0 or less).
  static float RadicalInverse(int index, int base);

  void Awake() override;
  void Start() override;
  void Update() override;

  // Read back (tests, the overlay).
  const engine::RaycastHit& get_lastHit() const { return lastHit_; }
  const engine::Ray& get_lastRay() const { return lastRay_; }
  SampledBehaviour* get_lastSampled() const { return lastSampled_.get(); }
  int get_sampleIndex() const { return sampleIndex_; }
  int get_sampleCount() const { return sampleCount_; }
  const std::vector<float>& get_haltonX() const { return haltonX_; }
  const std::vector<float>& get_haltonY() const { return haltonY_; }
  engine::Camera* get_samplingCamera() const { return samplingCamera_.get(); }
  // Rays cast since start.
  long long get_raysCast() const { return raysCast_; }

 private:
  bool CastPastOwnSphere();

  engine::Ref<engine::SphereCollider> ownSphere_;
  engine::RaycastHit lastHit_;
  engine::Ray lastRay_;
  engine::Ref<SampledBehaviour> lastSampled_;
  int sampleIndex_ = 0;
  std::vector<float> haltonX_;
  std::vector<float> haltonY_;
  int sampleCount_ = 0;
  engine::Ref<engine::Camera> ownCamera_;
  engine::Ref<engine::Camera> samplingCamera_;
  long long raysCast_ = 0;
};
