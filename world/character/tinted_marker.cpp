/*
 * Swaps a placeholder for the marker prefab, then animates two separate things: the marker
 * instance's material colour and the scale of a scene object found by name. FindAndHide has to
 * come before StartPulse for that object to pulse, while the colour cycle does not depend on it.
 * The colour tween runs on this component's own object and reaches the instance through SetColor,
 * so Start must have created the instance first. Update only turns the found object, and only
 * while it is active.
 */
#include "world/character/tinted_marker.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "world/character/world_names.h"

void TintedMarker::Start() {
  if (engine::GameObject* placeholder = placeholder_.get(); placeholder != nullptr && markerPrefab_.get() != nullptr) {
    engine::GameObject* instance = engine::Object::Instantiate(*markerPrefab_.get());
    instance->SetActive(true);
    markerInstance_ = instance->transform();
    // The parent is set before the world position and rotation, so the copy ends up exactly in the
    // placeholder's pose. The placeholder is destroyed last because its transform is read until
    // then.
    instance->transform()->SetParent(placeholder->transform()->parent());
    instance->transform()->set_position(placeholder->transform()->position());
    instance->transform()->set_rotation(placeholder->transform()->rotation());
    engine::Object::Destroy(placeholder);
  }
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) {
    engine::Debug::LogError("TintedMarker: the scene has no main camera");
    // Without a camera transform Update returns early, so the found object keeps its rotation.
    return;
  }
  cameraTransform_ = camera->transform();
}

engine::ParticleSystem* TintedMarker::get_Feedback() {
  if (feedback_.get() == nullptr) feedback_ = gameObject()->GetComponent<engine::ParticleSystem>();
  return feedback_.get();
}

void TintedMarker::FindAndHide() {
  engine::GameObject* found = engine::GameObject::Find(world_names::kMarkerFoundObjectName);
  if (found == nullptr) {
    engine::Debug::LogError(std::string("TintedMarker: no scene object named ") + world_names::kMarkerFoundObjectName);
    return;
  }
  foundObject_ = found;
  foundTransform_ = found->transform();
  // Works through foundObject_, so it has to follow the assignment above.
  SetFoundActive(false);
}

void TintedMarker::SetFoundActive(bool active) {
  if (engine::GameObject* found = foundObject_.get()) found->SetActive(active);
}

void TintedMarker::StartPulse() {
  if (engine::GameObject* found = foundObject_.get()) {
    SetFoundActive(true);
    engine::Tween::ScaleBy(found, engine::TweenArgs{{engine::TweenOption::kAmount, pulseScale_},
                                                    {engine::TweenOption::kTime, pulseSeconds_},
                                                    {engine::TweenOption::kEase, 22},
                                                    {engine::TweenOption::kLoop, 2}});
  }
  // Started on this object rather than the found one, which is what lets SetTint(false) stop the
  // colour cycle without touching the scale tween.
  engine::Tween::ValueTo(gameObject(),
                         engine::TweenArgs{{engine::TweenOption::kFrom, idleColour_},
                                           {engine::TweenOption::kTo, activeColour_},
                                           {engine::TweenOption::kTime, colourSeconds_},
                                           {engine::TweenOption::kLoop, 2},
                                           {engine::TweenOption::kOnUpdate, std::u16string(world_names::kMarkerColorCallback)}});
}

// Sets the idle or active colour directly, and switching off also ends the colour cycle, which
// would otherwise overwrite the idle colour at its next update. The shared material is written, so
// other renderers using it change too.
void TintedMarker::SetTint(bool on) {
  engine::Transform* instance = markerInstance_.get();
  if (instance == nullptr) return;
  if (auto* renderer = instance->gameObject()->GetComponent<engine::MeshRenderer>()) {
    if (engine::Material* material = renderer->sharedMaterial()) material->color = on ? activeColour_ : idleColour_;
  }
  if (!on) engine::Tween::Stop(gameObject());
}

// Called at each step of the colour tween; unlike SetTint, it logs an error when there is nothing
// to colour.
void TintedMarker::SetColor(const engine::Color& colour) {
  engine::Transform* instance = markerInstance_.get();
  auto* renderer = instance != nullptr ? instance->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
  engine::Material* material = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
  if (material == nullptr) {
    engine::Debug::LogError("TintedMarker: the marker instance has no material to colour");
    return;
  }
  material->color = colour;
}

void TintedMarker::Slide(bool open, float seconds) {
  engine::Component* target = swingTarget_.get();
  if (target == nullptr) return;
  // The amount is in whole turns, so 0.275 is 99 degrees. The rotation is relative, so opening and
  // closing must alternate: two openings in a row would add up to 198 degrees.
  const float turns = open ? -swingTurns_ : swingTurns_;
  engine::Tween::RotateBy(target->gameObject(), engine::TweenArgs{{engine::TweenOption::kAmount,
                                                                   engine::Vector3(turns, 0.0f, 0.0f)},
                                                                  {engine::TweenOption::kTime, seconds}});
}

void TintedMarker::Update() {
  engine::GameObject* found = foundObject_.get();
  engine::Transform* eye = cameraTransform_.get();
  engine::Transform* at = foundTransform_.get();
  if (found == nullptr || !found->activeSelf() || eye == nullptr || at == nullptr) return;
  const engine::Vector3 sight = at->position() - eye->position();
  // The object's forward axis points away from the camera, along the view. A zero vector has no
  // direction, so the rotation is kept when both positions coincide.
  if (sight.sqrMagnitude() > 0.0f) at->set_rotation(engine::Quaternion::LookRotation(sight, engine::Vector3::up));
}

// This name must match kMarkerColorCallback, by which the tween finds the method.
ENGINE_REFLECT(TintedMarker, engine::Behaviour) { r.Method("SetColor", &TintedMarker::SetColor); }
