/*
 * Gives visibility components their sampler and a way to test whether a stored point still has a
 * clear line to it. FindSampler looks on the main camera at each call and caches nothing.
 * CastRecheck then casts from the object's point back to that sampler and sorts the outcome into
 * three cases.
 */
#include "world/visibility/sampled_behaviour.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "world/visibility/visibility_names.h"
#include "world/visibility/visibility_sampler.h"

VisibilitySampler* SampledBehaviour::FindSampler() {
  engine::Camera* main = engine::Camera::main();
  if (main == nullptr) {
    engine::Debug::Log(visibility_names::kNoMainCamera);
    return nullptr;
  }
  VisibilitySampler* sampler = main->GetComponent<VisibilitySampler>();
  if (sampler == nullptr) engine::Debug::Log(visibility_names::kNoSampler);
  return sampler;
}

// Seen is decided by tag, so a hit on another object sharing the sampler's tag counts too. The
// point and ray are filled before the cast, whatever the result.
SampledBehaviour::Recheck SampledBehaviour::CastRecheck(const VisibilitySampler& sampler,
                                                        const engine::Vector3& localPoint, engine::Vector3& point,
                                                        engine::Ray& ray, engine::RaycastHit& hit) const {
  point = transform()->TransformPoint(localPoint);
  const engine::Vector3 towards = sampler.transform()->position() - point;
  ray = engine::Ray(point, towards);
  if (!engine::Physics::Raycast(point, towards, hit, sampler.maxDistance, engine::Physics::kDefaultRaycastLayers)) {
    return Recheck::Nothing;
  }
  return hit.gameObject()->CompareTag(sampler.gameObject()->tag()) ? Recheck::Seen : Recheck::Occluded;
}
