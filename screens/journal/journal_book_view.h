#pragma once
// The journal's book control: a flick across it turns a page (right back, left
// forward), a vertical pan moves it when it is taller than the screen, a two-finger
// resize zooms it, the swipe hint fades the first time it is used, and the session's
// events slide it aside and back (side panel, next day).
//
// [SECTION] engine callbacks   [SECTION] gestures   [SECTION] moves   [SECTION] routines
#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/routine.h"

class SessionManager;
class dfControl;
class dfFlickGesture;
class dfMouseEventArgs;
class dfPanGesture;
class dfResizeGesture;

class JournalBookView : public engine::Behaviour {
 public:
  // Where the slides go, in the book's relative pixels.
  static constexpr float kPutAwayRightX = 960.0f;
  static constexpr float kPutAwayY = 540.0f;
  static constexpr float kPutAwayLeftX = -2235.0f;
  static constexpr float kReturnX = -960.0f;
  // The pan of a book on a 1080-pixel design screen.
  static constexpr float kDesignHeight = 1080.0f;
  static constexpr float kResizeZoomFactor = 5.0f;
  static constexpr float kPhoneDiagonalInches = 6.0f;
  static constexpr float kOffsetSmoothTime = 1.5f;
  static constexpr float kOffsetMaxSpeed = 10.0f;

  // Scene data (defaults as the scene usually leaves them).
  engine::Ref<SessionManager> session;
  float flickThreshold = 5.0f;
  float maxScale = 2.0f;
  float minScale = 0.5f;
  float heightFactor = -200.0f;
  float nudgeDistance = 200.0f;
  float putAwayLeftDuration = 0.3f;
  float returnBDuration = 0.3f;
  float putAwayRightDuration = 0.3f;
  float returnADuration = 0.3f;
  float smoothTime = 0.15f;
  float nudgeDelay = 0.3f;
  float phoneScale = 1.5f;
  float tabletScale = 1.0f;
  float hintFadeDuration = 0.75f;
  engine::Ref<engine::GameObject> hint;
  engine::Ref<dfControl> panel;

  // [SECTION] gestures
  void OnPanStart(dfPanGesture* gesture);
  void OnPanMove(dfPanGesture* gesture);
  void OnPanEnd(dfPanGesture* gesture);
  // Horizontal travel beyond the threshold (in world units) turns a page.
  void OnFlick(dfFlickGesture* gesture);
  void OnResize(dfResizeGesture* gesture);
  void OnBookTapped(dfControl* control, dfMouseEventArgs* args);
  void DisablePageDrag() { pageDragEnabled_ = false; }
  void EnablePageDrag() { pageDragEnabled_ = true; }
  void EndDrag() { dragging_ = false; }
  void Nudge();
  void NudgeLater();
  // Zooms by a change of the book's width in pixels, within [minScale, maxScale].
  void ZoomBy(float delta);
  // Moves the book by a pan step, within the room the screen leaves it.
  void ApplyPan(engine::Vector2 step);

  // [SECTION] moves on session events
  void PutAwayLeft();
  void PutAwayRight();
  void ReturnA();
  void ReturnB();
  void DisableSelf() { set_enabled(false); }
  void EnableSelf() { set_enabled(true); }

  bool get_PageDragEnabled() const { return pageDragEnabled_; }
  bool get_PutAway() const { return putAway_; }
  bool get_Dragging() const { return dragging_; }
  float get_UserScale() const { return userScale_; }
  bool get_HintFaded() const { return hintFaded_; }
  dfControl* get_Book() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float CurrentScale() const;
  void SetScale(float scale);
  void PutAway(float duration, float x);
  void Return(float duration);
  void StartHintFade();
  engine::Routine Slide(float duration, float target, bool vertical);
  engine::Routine Zoom(float duration, float start, float target);
  engine::Routine HintFade();
  engine::Routine WaitThenAct(float seconds, std::function<void()> action);

  engine::Ref<dfControl> book_;
  engine::Ref<dfPanGesture> panGesture_;
  bool dragging_ = false;
  engine::Vector2 offset_{};
  bool putAway_ = false;
  bool hintFaded_ = false;
  std::vector<engine::Ref<dfControl>> hintControls_;
  bool pageDragEnabled_ = true;
  float userScale_ = 1.0f;
  engine::Vector2 velocity_{};
  bool tapSubscribed_ = false;
};
