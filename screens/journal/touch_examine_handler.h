#pragma once
// A touchable object of the shelter scene. Tapped while one of its journal controls is
// visible, it composes a short text (the tapped control's tooltip, its own text and its
// event effects' texts) and shows it beside the tapped point through the session. It
// tells a single tap from a double tap within a window, and passes a tap it does not
// take to its linked handlers.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "simulation/event_effect.h"

class SessionManager;
class dfControl;

class TouchExamineHandler : public engine::Behaviour {
 public:
  // Scene data.
  std::u16string textKey;
  std::vector<engine::Ref<dfControl>> controls;
  // Per element of controls, sub-controls searched for a tooltip.
  std::vector<std::vector<engine::Ref<dfControl>>> subControls;
  bool useSubControls = false;
  bool enabledForTouch = true;
  bool alwaysActive = false;
  bool doubleTapMode = false;
  std::vector<EventEffect> effects;
  std::vector<engine::Ref<TouchExamineHandler>> linked;
  bool followControl = false;
  float doubleTapMilliseconds = 400.0f;

  SessionManager* get_SessionManager();
  // The mouse position, or the last touch's while the screen is touched.
  static engine::Vector2 GetPointerPosition();
  // The object was pressed: a single tap at once, or after the double-tap window.
  void OnTap();
  // This handler, then each linked one, until one takes the tap.
  void Activate(bool single, float x, float y);
  bool TryActivate(bool single, float x, float y);
  // Whether a tap is taken now, and the control whose tooltip names what was tapped.
  bool CanActivate(dfControl*& found) const;
  void RegisterWithSession();
  // Active while any of its controls is visible (or it has none).
  void RefreshVisibility();

  const std::u16string& get_NameText() const { return nameText_; }
  const std::u16string& get_EffectText() const { return effectText_; }
  dfControl* get_OwnControl() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Routine TapWindow();

  engine::Ref<dfControl> ownControl_;
  std::u16string nameText_;
  std::u16string effectText_;
  engine::Ref<SessionManager> sessionManager_;
  bool tapReady_ = true;
  engine::Coroutine tapTimer_{};
};
