#pragma once
// Base of the scene components that belong to one character of the shelter: binds the
// character by name at start, keeps an active and an inactive look, listens to the
// session's day-end and day-composed events and re-evaluates a state flag four times a
// second.

#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/ref.h"

class CharacterStats;
class SessionManager;
class dfControl;

class CharacterBoundBehaviour : public engine::Behaviour {
 public:
  static constexpr float kActiveOpacity = 1.0f;
  static constexpr float kInactiveOpacity = 0.6f;
  static constexpr float kPollSeconds = 0.25f;
  // The child control shown in place of a component bound to no character.
  static constexpr std::string_view kPlaceholderName = "Placeholder";

  // The session of the shelter scene, looked up again once the cached one is gone.
  static SessionManager* get_Session();

  void Start() override;
  void Update() override;

  // The bound record (owned by the registry), or null.
  CharacterStats* get_Character() const { return character_; }
  const std::u16string& get_BoundName() const { return boundName_; }
  void set_BoundName(std::u16string_view name) { boundName_.assign(name.begin(), name.end()); }
  bool get_State() const { return state_; }
  void set_RemoveWhenUnbound(bool value) { removeWhenUnbound_ = value; }
  void set_PollEnabled(bool value) { pollEnabled_ = value; }
  void set_FadeControl(bool value) { fadeControl_ = value; }
  // The toolkit control on the component's object, whose opacity the looks set.
  dfControl* get_Control() const;
  // The opacity the looks last gave the control (kept for an object without one).
  float get_ControlOpacity() const { return controlOpacity_; }

  // A hook derived classes may give a meaning; the base never calls it.
  virtual void ExtraHook() {}

  // Called when the day's texts are composed.
  virtual void OnRefresh() {}
  // Called at the day's end, before the day advances.
  virtual void Invalidate();
  virtual void SetActiveLook(bool playSound);
  virtual void SetInactiveLook(bool playSound);
  virtual bool IsCharacterOut() const;

 protected:
  void set_ControlOpacity(float value) { ApplyOpacity(value); }
  bool fadeControl_ = true;
  bool state_ = false;
  CharacterStats* character_ = nullptr;

 private:
  void PlayLookSound();
  void ApplyOpacity(float opacity);

  std::u16string boundName_;
  bool pollEnabled_ = true;
  bool removeWhenUnbound_ = true;
  float nextPollTime_ = 0.0f;
  float controlOpacity_ = kActiveOpacity;
  engine::Ref<dfControl> control_;
  // The records live in the session's registry; the binding ends with the session.
  engine::Ref<SessionManager> boundSession_;
};
