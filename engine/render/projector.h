#pragma once
// A projector throws its material onto what lies in front of it (the character's blob
// shadow); the stand-in keeps its settings, what the game changes over time.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/render/material.h"

namespace engine {

class Projector final : public Behaviour {
 public:
  Projector() = default;
  Projector(const Projector&) = default;

  // Degrees of the projection's vertical opening.
  float fieldOfView() const { return fieldOfView_; }
  void set_fieldOfView(float value) { fieldOfView_ = value; }
  bool orthographic() const { return orthographic_; }
  void set_orthographic(bool value) { orthographic_ = value; }
  float nearClipPlane() const { return nearClipPlane_; }
  void set_nearClipPlane(float value) { nearClipPlane_ = value; }
  float farClipPlane() const { return farClipPlane_; }
  void set_farClipPlane(float value) { farClipPlane_ = value; }
  Material* material() const { return material_.get(); }
  void set_material(Material* value) { material_ = value; }

 private:
  float fieldOfView_ = 60.0f;
  bool orthographic_ = false;
  float nearClipPlane_ = 0.1f;
  float farClipPlane_ = 100.0f;
  Ref<Material> material_;
};

}  // namespace engine
