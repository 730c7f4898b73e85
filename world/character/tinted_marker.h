#pragma once
// The drop-off marker: at start its prefab takes the place of a placeholder; during the
// collection phase a found scene object pulses in size and the marker's colour cycles
// between its idle and active colours; a swing target turns open and closed by a
// fraction of a turn; the found object keeps facing along the camera's line of sight.
// Its companion feedback (a particle burst on its own object) plays after each delivery.
#include "engine/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/render/particle_system.h"
#include "engine/transform.h"

class TintedMarker : public engine::Behaviour {
 public:
  // Colours on the 0..1 scale: white, clear, and white at 100/255 opacity.
  static constexpr engine::Color kIdleColour{1.0f, 1.0f, 1.0f, 0.0f};
  static constexpr engine::Color kActiveColour{1.0f, 1.0f, 1.0f, 100.0f / 255.0f};

  void Start() override;
  void Update() override;

  // The feedback component of the marker's own object; null when it has none.
  engine::ParticleSystem* get_Feedback();
  // Finds the named scene object and hides it.
  void FindAndHide();
  void SetFoundActive(bool active);
  void StartPulse();
  void SetTint(bool on);
  // The colour tween's callback: the main colour of the marker instance's material.
  void SetColor(const engine::Color& colour);
  // Turns the swing target by -swingTurns (open) or +swingTurns (close) turns about x.
  void Slide(bool open, float seconds);

  // Scene data.
  void set_SwingTarget(engine::Component* target) { swingTarget_ = target; }
  void set_Placeholder(engine::GameObject* placeholder) { placeholder_ = placeholder; }
  void set_MarkerPrefab(engine::GameObject* prefab) { markerPrefab_ = prefab; }
  void set_PulseScale(const engine::Vector3& scale) { pulseScale_ = scale; }
  void set_PulseSeconds(float seconds) { pulseSeconds_ = seconds; }
  void set_ColourSeconds(float seconds) { colourSeconds_ = seconds; }
  float get_SwingTurns() const { return swingTurns_; }

  engine::Transform* get_MarkerInstance() const { return markerInstance_.get(); }
  engine::GameObject* get_FoundObject() const { return foundObject_.get(); }
  engine::Color get_IdleColour() const { return idleColour_; }
  engine::Color get_ActiveColour() const { return activeColour_; }

 private:
  engine::Ref<engine::Component> swingTarget_;
  float pulseSeconds_ = 1.0f;
  engine::Vector3 pulseScale_{0.0f, 0.0f, 0.0f};
  engine::Ref<engine::GameObject> placeholder_;
  engine::Ref<engine::GameObject> markerPrefab_;
  float colourSeconds_ = 2.0f;
  engine::Color idleColour_ = kIdleColour;
  engine::Color activeColour_ = kActiveColour;
  engine::Ref<engine::ParticleSystem> feedback_;
  float swingTurns_ = 0.275f;
  engine::Ref<engine::Transform> markerInstance_;
  engine::Ref<engine::GameObject> foundObject_;
  engine::Ref<engine::Transform> cameraTransform_;
  engine::Ref<engine::Transform> foundTransform_;
};
