/*
 * Finds out what the camera can see by casting rays in each frame and telling the objects they
 * hit. Awake prepares the ray length and the sampler's own sphere; Start fills tables of viewport
 * points, attaches sampled components to tagged objects and builds a camera for making rays.
 * Update walks through the tables, going on where the last frame stopped, and reports hits through
 * OnSampled. Awake has to come first, as Start copies the far plane that it sets.
 */
#include "world/visibility/visibility_sampler.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/light.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "world/visibility/sampled_light.h"
#include "world/visibility/sampled_renderer.h"
#include "world/visibility/sampled_toggle.h"
#include "world/visibility/visibility_names.h"

float VisibilitySampler::RadicalInverse(int index, int base) {
  // Mirrors the digits of index behind the point: 6 is 110 in base 2, and its digits add 0, 0.25
  // and 0.125 to make 0.375. Index 0 gives 0. Successive values spread evenly, so even a short run
  // of them covers the whole range.
  float result = 0.0f;
  float factor = 1.0f;
  int n = index;
  while (n > 0) {
    factor = factor / static_cast<float>(base);
    result += factor * static_cast<float>(n % base);
    n = n / base;
  }
  return result;
}

void VisibilitySampler::Awake() {
  ownCamera_ = GetComponent<engine::Camera>();
  lastHit_ = engine::RaycastHit{};
  if (maxDistance == 0.0f) maxDistance = 100.0f;
  if (ownCamera_) ownCamera_->set_farClipPlane(maxDistance);
  sampleIndex_ = 0;
  ownSphere_ = GetComponent<engine::SphereCollider>();
  if (!ownSphere_) {
    auto* sphere = gameObject()->AddComponent<engine::SphereCollider>();
    sphere->set_radius(1.0f);
    sphere->set_isTrigger(true);
    ownSphere_ = sphere;
  }
}

void VisibilitySampler::Start() {
  // The product is taken in long long against overflow; 1920 by 1080 gives 518400 points.
  const long long pixels = static_cast<long long>(engine::Screen::width()) * engine::Screen::height();
  sampleCount_ = static_cast<int>(static_cast<double>(pixels) * 0.25);
  if (sampleCount_ < 0) sampleCount_ = 0;
  haltonX_.resize(static_cast<std::size_t>(sampleCount_));
  haltonY_.resize(static_cast<std::size_t>(sampleCount_));
  for (int i = 0; i < sampleCount_; ++i) {
    haltonX_[static_cast<std::size_t>(i)] = RadicalInverse(i, 2);
    haltonY_[static_cast<std::size_t>(i)] = RadicalInverse(i, 3);
  }

  if (!sampleTag.empty()) {
    for (engine::GameObject* object : engine::Object::FindObjectsOfType<engine::GameObject>()) {
      if (object->tag() != sampleTag) continue;
      // The order decides for objects with several of these: a Light wins over an Animator, and
      // the renderer case comes last.
      if (object->GetComponent<engine::Light>() != nullptr) {
        if (object->GetComponent<SampledLight>() == nullptr) object->AddComponent<SampledLight>();
      } else if (object->GetComponent<engine::Animator>() != nullptr) {
        object->AddComponent<SampledToggle>();
      } else if (object->GetComponent<SampledRenderer>() == nullptr) {
        object->AddComponent<SampledRenderer>();
      }
    }
  }

  engine::GameObject* eye = engine::GameObject::Create(visibility_names::kSamplingCameraName);
  eye->transform()->set_position(transform()->position());
  eye->transform()->set_rotation(transform()->rotation());
  engine::Camera* sampling = eye->AddComponent<engine::Camera>();
  // This camera draws nothing; it is there to turn viewport points into rays with its own field of
  // view.
  sampling->set_enabled(false);
  sampling->set_clearFlags(engine::CameraClearFlags::Nothing);
  sampling->set_cullingMask(0);
  if (ownCamera_) {
    sampling->set_aspect(ownCamera_->aspect());
    sampling->set_nearClipPlane(ownCamera_->nearClipPlane());
    sampling->set_farClipPlane(ownCamera_->farClipPlane());
  }
  sampling->set_fieldOfView(samplerFieldOfView);
  eye->transform()->SetParent(transform(), true);
  samplingCamera_ = sampling;
}

bool VisibilitySampler::CastPastOwnSphere() {
  const engine::Vector3 origin = lastRay_.origin(), direction = lastRay_.direction();
  if (!engine::Physics::Raycast(origin, direction, lastHit_, maxDistance, sampleMask)) return false;
  const engine::SphereCollider* own = ownSphere_.get();
  if (own == nullptr || lastHit_.collider != own) return true;
  // The rays start inside the sampler's own sphere, which is there for the re-check rays
  // to end on: they go on from where they leave it.
  const engine::Vector3 toCentre = own->worldCenter() - origin;
  const float along = engine::Vector3::Dot(toCentre, direction);
  const float across = toCentre.sqrMagnitude() - along * along;
  const float r = own->worldRadius();
  // Distance to the far side of the sphere: the centre's projection on the ray plus half the
  // chord. For radius 1 and an origin 0.3 past the centre, -0.3 + 1 gives 0.7, and the small extra
  // puts the new origin just outside. The max keeps a negative value out of the root.
  const float exit = along + std::sqrt(std::max(r * r - across, 0.0f)) + 1e-4f;
  if (exit >= maxDistance) return false;
  if (!engine::Physics::Raycast(origin + direction * exit, direction, lastHit_, maxDistance - exit, sampleMask)) return false;
  // The second ray measures from its new origin, but SampledRenderer chooses levels by the
  // distance from the first one.
  lastHit_.distance += exit;
  return lastHit_.collider != own;
}

void VisibilitySampler::Update() {
  if (raysPerFrame < 0 || sampleCount_ <= 0 || !samplingCamera_) return;
  for (int i = 0; i <= raysPerFrame; ++i) {
    const std::size_t k = static_cast<std::size_t>(sampleIndex_);
    lastRay_ = samplingCamera_->ViewportPointToRay(engine::Vector3(haltonX_[k], haltonY_[k], 0.0f));
    if (++sampleIndex_ >= sampleCount_) sampleIndex_ = 0;
    ++raysCast_;
    if (!CastPastOwnSphere()) continue;
    engine::Rigidbody* body = lastHit_.rigidbody();
    engine::GameObject* object = body != nullptr ? body->gameObject() : lastHit_.gameObject();
    SampledBehaviour* sampled = object->GetComponent<SampledBehaviour>();
    // One step up is enough for light probes, which are direct children of their light.
    if (sampled == nullptr && object->transform()->parent() != nullptr) {
      sampled = object->transform()->parent()->GetComponent<SampledBehaviour>();
    }
    lastSampled_ = sampled;
    if (sampled != nullptr) sampled->OnSampled(lastHit_);
  }
}
