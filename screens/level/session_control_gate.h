#pragma once
// Takes a control and a behaviour out of play while the journal book opens and gives
// them back 1.5 s after the title is gone.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/selectable.h"

class SessionManager;

class SessionControlGate : public engine::Behaviour {
 public:
  static constexpr float kEnableDelay = 1.5f;

  void Start() override;

  // The session manager, looked up again once it went or was cleared; a fresh lookup
  // drops the cache again when the session is released.
  SessionManager* get_Session();
  void DisableNow();
  void EnableLater();
  void DisableBehaviour();
  void EnableBehaviour();
  void ClearSession() { session_ = nullptr; }

  // Scene data.
  void set_Behaviour(engine::Behaviour* value) { behaviour_ = value; }
  void set_Control(engine::ui::Selectable* value) { control_ = value; }

 private:
  engine::Routine SetLater(bool value, float delay);

  engine::Ref<engine::Behaviour> behaviour_;
  engine::Ref<SessionManager> session_;
  engine::Ref<engine::ui::Selectable> control_;
};
