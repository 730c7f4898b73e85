#pragma once
// Base of the components the visibility sampler notifies: a sampling ray hit their
// object (OnSampled); Init finds the sampler and the component's targets and is called
// by each subclass when it wakes.
#include "engine/behaviour.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

class VisibilitySampler;

class SampledBehaviour : public engine::Behaviour {
 public:
  virtual void OnSampled(const engine::RaycastHit& hit) = 0;
  virtual void Init() = 0;

 protected:
  SampledBehaviour() = default;
  SampledBehaviour(const SampledBehaviour&) = default;

  // The sampler of the main camera, or null after logging why (the caller disables
  // itself then).
  static VisibilitySampler* FindSampler();
  // The re-check ray from the stored local sample point (put into world space in
  // `point`) towards the sampler: nothing hit, the sampler's object (still seen), or
  // something else (occluded).
  enum class Recheck { Nothing, Seen, Occluded };
  Recheck CastRecheck(const VisibilitySampler& sampler, const engine::Vector3& localPoint, engine::Vector3& point,
                      engine::Ray& ray, engine::RaycastHit& hit) const;
};
