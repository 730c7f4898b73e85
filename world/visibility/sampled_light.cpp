/*
 * Switches a Light by whether sampling rays still reach it. Start turns the light off and scatters
 * probe spheres once, using the position, range and angle the light has at that moment. From then
 * on OnSampled and Update share lastSampledFrame_ and switchedOff_: a sample stamps the frame and
 * turns the light on, while Update compares the stamp with the sampler's timeout and may turn it
 * off. ApplyDefaults has to run before the probes are placed, because it fills in their count and
 * radius.
 */
#include "world/visibility/sampled_light.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "world/visibility/visibility_names.h"
#include "world/visibility/visibility_sampler.h"

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

void SampledLight::RegisterProbePrefab() {
  if (engine::Prefab::IsRegistered(visibility_names::kProbePrefabName)) return;
  engine::Prefab::Register(visibility_names::kProbePrefabName, [] {
    engine::GameObject* probe = engine::GameObject::Create(visibility_names::kProbePrefabName);
    probe->AddComponent<engine::SphereCollider>()->set_isTrigger(true);
    return probe;
  });
}

void SampledLight::Init() {
  sampler_ = FindSampler();
  probeHit_ = engine::RaycastHit{};
  ownLayer_ = gameObject()->layer();
  checkHit_ = engine::RaycastHit{};
  set_enabled(static_cast<bool>(sampler_));
}

// A count or radius of 0 means that the sampler's value applies: probeCount 0 with a sampler value
// of 20 gives 20 probe rays, while 5 stays 5.
void SampledLight::ApplyDefaults() {
  if (!sampler_) return;
  activeProbeCount_ = probeCount == 0 ? sampler_->probeCount : probeCount;
  activeProbeRadius_ = probeRadius == 0.0f ? sampler_->probeRadius : probeRadius;
}

void SampledLight::SuspendLight() {
  if (engine::Light* light = GetComponent<engine::Light>()) {
    light->set_enabled(false);
    light->set_renderMode(engine::LightRenderMode::ForcePixel);
  }
  switchedOff_ = true;
}

void SampledLight::SwitchOff() {
  switchedOff_ = true;
  if (engine::Light* light = GetComponent<engine::Light>()) light->set_enabled(false);
}

void SampledLight::PlaceProbe(const engine::Vector3& direction) {
  probeRay_ = engine::Ray(lightPosition_, direction);
  // A direction that meets nothing within the light's range leaves no probe, so there can be fewer
  // probes than activeProbeCount_.
  if (!engine::Physics::Raycast(lightPosition_, direction, probeHit_, lightRange_)) return;
  engine::GameObject* probe = engine::Object::Instantiate(visibility_names::kProbePrefabName);
  if (probe == nullptr) return;
  auto* sphere = probe->GetComponent<engine::SphereCollider>();
  if (sphere == nullptr) {
    // A probe without its sphere could never be hit: it is not placed.
    engine::Object::DestroyImmediate(probe);
    return;
  }
  sphere->set_radius(activeProbeRadius_);
  probe->transform()->set_position(probeHit_.point);
  // The sampler looks for its component on the hit object and then on that object's parent, so
  // this link is what brings a hit on the probe back to the light.
  probe->transform()->SetParent(lightTransform_, true);
  probe->set_layer(ownLayer_);
  lastProbe_ = probe;
}

void SampledLight::Start() {
  ApplyDefaults();
  SuspendLight();
  if (GetComponent<engine::Renderer>() == nullptr) {
    // A renderer of its own, drawing nothing and casting no shadows: the engine's
    // visibility flag of the light's place.
    gameObject()->AddComponent<engine::MeshRenderer>();
  }
  RegisterProbePrefab();
  engine::Light* light = GetComponent<engine::Light>();
  if (light == nullptr) return;
  lightPosition_ = transform()->position();
  lightRange_ = light->range();
  spotAngle_ = light->spotAngle();
  lightTransform_ = transform();
  switch (light->type()) {
    case engine::LightType::Point:
      for (int i = 0; i < activeProbeCount_; ++i) PlaceProbe(engine::Random::onUnitSphere());
      break;
    case engine::LightType::Spot: {
      // Radius of the cone's cross-section at full range: a spot angle of 90 and a range of 10
      // give tan(45 degrees) * 10 = 10. Aiming at random points of that disc, turned by the
      // light's rotation, keeps the rays inside the cone.
      const float r = std::tan(spotAngle_ * kDegToRad * 0.5f) * lightRange_;
      for (int i = 0; i < activeProbeCount_; ++i) {
        discOffset_ = engine::Random::insideUnitCircle() * r;
        const engine::Vector3 aim = lightPosition_ + lightTransform_->forward() * lightRange_ +
                                    lightTransform_->rotation() * engine::Vector3(discOffset_.x, discOffset_.y, 0.0f);
        probeDirection_ = (aim - lightPosition_).normalized();
        PlaceProbe(probeDirection_);
      }
      break;
    }
    default:
      break;
  }
}

void SampledLight::OnSampled(const engine::RaycastHit& hit) {
  lastSampledFrame_ = engine::Time::frameCount();
  // Kept in the object's local space, so the spot follows the object if it moves before the
  // re-check.
  sampledPoint_ = transform()->InverseTransformPoint(hit.point);
  if (switchedOff_) {
    switchedOff_ = false;
    if (engine::Light* light = GetComponent<engine::Light>()) light->set_enabled(true);
  }
}

void SampledLight::Update() {
  framePhase_ = engine::Time::frameCount() % 6;
  if (switchedOff_ || framePhase_ != 0 || !sampler_) return;
  // With a timeout of 50 and a last sample in frame 100, frame 150 gives 50 and does not pass;
  // frame 156, the next multiple of 6, does.
  if (!(engine::Time::frameCount() - lastSampledFrame_ > sampler_->timeoutFrames)) return;
  if (!sampler_->occlusionCheck) {
    SwitchOff();
    return;
  }
  const engine::Renderer* own = GetComponent<engine::Renderer>();
  if (own == nullptr || !own->isVisible()) {
    SwitchOff();
    return;
  }
  switch (CastRecheck(*sampler_, sampledPoint_, checkPoint_, checkRay_, checkHit_)) {
    case Recheck::Nothing:
      break;
    case Recheck::Seen:
      // Being seen counts as a fresh sample, so the timeout starts over.
      lastSampledFrame_ = engine::Time::frameCount();
      break;
    case Recheck::Occluded:
      SwitchOff();
      break;
  }
}
