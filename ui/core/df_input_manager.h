#pragma once
// dfInputManager: turns the engine's input into toolkit events for the controls under
// its object (the one that carries the GUI manager). Each frame it reads touches, the
// mouse, typed characters and the joystick, finds the control under the pointer through
// the GUI managers' hit test, and calls the controls' input operations. Pointer input
// goes through two state machines, the mouse handler and the touch handler with one
// tracker per touched control; typed characters and the joystick go to the focused
// control.
//
// Every control the handlers remember is held by a weak handle: a control destroyed
// between two frames reads as none. Within a frame every dispatch checks after each
// raise that its control and this manager still live (dfLivenessGuard) and stops when
// not. The mouse and touch handlers are held for the length of their frame: a handler
// that hides and shows the GUI root makes OnEnable create fresh ones, while the old
// ones finish that frame's steps and are then dropped.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "ui/core/df_control.h"
#include "ui/core/df_control_event_args.h"
#include "ui/core/df_input_adapter.h"
#include "ui/core/df_list.h"
#include "ui/core/df_touch_source.h"

class dfControl;
class dfGUIManager;

class dfInputManager : public engine::Behaviour {
 public:
  static constexpr const char* kScrollWheelAxis = "Mouse ScrollWheel";
  // Keys whose use this frame keeps the joystick from being read (the keyboard is
  // driving the same controls).
  static constexpr std::array<int, 8> kSuppressJoystickKeys = {273, 274, 275, 276, 9, 13, 32, 27};
  static constexpr int kJoystick1Button0 = 350;
  static constexpr int kJoystick1Button19 = 369;

  class MouseHandler;
  class TouchHandler;
  class TouchTracker;
  struct TouchHit;

  dfInputManager();
  ~dfInputManager() override;

  engine::Camera* get_RenderCamera() const { return RenderCamera_.get(); }
  void set_RenderCamera(engine::Camera* camera) { RenderCamera_ = camera; }
  bool get_UseTouch() const { return UseTouch_; }
  void set_UseTouch(bool value) { UseTouch_ = value; }
  bool get_UseMouse() const { return UseMouse_; }
  void set_UseMouse(bool value) { UseMouse_ = value; }
  bool get_UseJoystick() const { return UseJoystick_; }
  void set_UseJoystick(bool value) { UseJoystick_ = value; }
  int get_JoystickClickButton() const { return JoystickClickButton_; }
  void set_JoystickClickButton(int value) { JoystickClickButton_ = value; }
  const std::string& get_HorizontalAxis() const { return HorizontalAxis_; }
  void set_HorizontalAxis(std::string value) { HorizontalAxis_ = std::move(value); }
  const std::string& get_VerticalAxis() const { return VerticalAxis_; }
  void set_VerticalAxis(std::string value) { VerticalAxis_ = std::move(value); }
  float AxisPollingInterval = 0.15f;
  bool get_RetainFocus() const { return RetainFocus_; }
  void set_RetainFocus(bool value) { RetainFocus_ = value; }
  float get_HoverStartDelay() const { return HoverStartDelay_; }
  void set_HoverStartDelay(float value) { HoverStartDelay_ = value; }
  float get_HoverNotificationFrequency() const { return HoverNotificationFrequency_; }
  void set_HoverNotificationFrequency(float value) { HoverNotificationFrequency_ = value; }
  // Chosen on first use when none is set. Lent: a source set here outlives its use; one
  // chosen from a component on this object is none once that component is destroyed.
  dfTouchSource* get_TouchInputSource() const { return sourceLender_.lost() ? nullptr : TouchInputSource_; }
  void set_TouchInputSource(dfTouchSource* value) {
    TouchInputSource_ = value;
    sourceLender_ = {};
  }
  // None once the component of this object that served as adapter is destroyed.
  dfInputAdapter* get_Adapter() const { return adapterLender_.lost() ? nullptr : Adapter_; }
  // Null installs a new default adapter.
  void set_Adapter(dfInputAdapter* value);

  // The control under the pointer or a touch in this frame, or null.
  static dfControl* get_ControlUnderMouse();
  static dfList<dfInputManager*>& ActiveInstances();

  // One key event (type 4 down, 5 up; modifiers Shift 1, Control 2, Alt 4, Command 8)
  // for the focused control; whether a handler used it. False without a focused control.
  bool ProcessKeyEvent(int eventType, int keyCode, int modifiers);

  // Whether `control` lies in this manager's subtree.
  bool Serves(const dfControl* control) const;

  // Picks over physics ray-cast hits, for callers that cast their own rays (the frame
  // routing picks through the GUI managers instead). Walking the hits from the last to
  // the first, a hit's control counts when it lies in the modal control's subtree (when
  // one is open) and in root's, is enabled and visible, is opaque enough and the hit
  // point passes its clipping; the candidate with the greatest render order wins, the
  // one met first on a tie. Null when none counts. pickFromHits needs an effective
  // opacity above 0.01, pickFromHitsOwnOpacity an own opacity of at least 0.01.
  static dfControl* pickFromHits(engine::Component* root, std::span<const engine::RaycastHit> hits);
  static dfControl* pickFromHitsOwnOpacity(engine::Transform* root, std::span<const engine::RaycastHit> hits);
  // The product of the opacities of the control and all its parents.
  static float effectiveOpacity(const dfControl* control);
  // The point lies inside the clipping planes of the control and of every ancestor that
  // clips its children.
  static bool passesClipping(dfControl* control, const engine::Vector3& point);
  // Orders hits by distance, nearest first.
  static int compareHitDistance(const engine::RaycastHit& a, const engine::RaycastHit& b);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool processTouchInput();
  void processMouseInput();
  bool processKeyboard();
  void processJoystick();
  void chooseTouchSource();
  void chooseAdapter();
  void forgetLostLenders();

  // The component that lent a source or an adapter, when one did.
  struct Lender {
    engine::Ref<engine::Behaviour> component;
    bool lent = false;
    bool lost() const { return lent && !component; }
  };

  engine::Ref<engine::Camera> RenderCamera_;
  bool UseTouch_ = true;
  bool UseMouse_ = true;
  bool UseJoystick_ = false;
  int JoystickClickButton_ = 351;
  std::string HorizontalAxis_ = "Horizontal";
  std::string VerticalAxis_ = "Vertical";
  bool RetainFocus_ = false;
  float HoverStartDelay_ = 0.25f;
  float HoverNotificationFrequency_ = 0.1f;
  dfTouchSource* TouchInputSource_ = nullptr;
  dfInputAdapter* Adapter_ = nullptr;
  std::unique_ptr<dfInputAdapter> ownAdapter_;
  Lender sourceLender_;
  Lender adapterLender_;

  std::shared_ptr<TouchHandler> touchHandler_;
  std::shared_ptr<MouseHandler> mouseHandler_;
  engine::Ref<dfGUIManager> guiManager_;
  engine::Ref<dfControl> buttonDownTarget_;
  // Never: the first push past the threshold acts at once.
  float lastAxisCheck_ = -std::numeric_limits<float>::infinity();
};

class dfInputManager::MouseHandler {
 public:
  MouseHandler();
  void ProcessInput(dfInputManager& manager, dfInputAdapter& adapter, const engine::Ray& ray, dfControl* control,
                    bool retainFocus);
  dfControl* activeControl() const { return activeControl_.get(); }

 private:
  void readButtons(dfInputAdapter& adapter);
  // False when a leave or enter handler destroyed the manager.
  bool setActive(dfInputManager& manager, dfControl* control, engine::Vector2 position, const engine::Ray& ray);
  dfMouseEventArgs Args(dfControl* source, dfMouseButtons buttons, int clicks, const engine::Ray& ray,
                        engine::Vector2 position, float wheel) const;

  engine::Ref<dfControl> activeControl_;
  engine::Vector3 startPosition_{};
  engine::Vector2 lastPosition_{};
  engine::Vector2 moveDelta_{};
  float lastClickTime_ = 0.0f;
  float lastHoverTime_ = 0.0f;
  dfDragState dragState_ = dfDragState::None;
  std::any dragData_;
  engine::Ref<dfControl> lastDragControl_;
  dfMouseButtons buttonsDown_ = dfMouseButtons::None;
  dfMouseButtons buttonsReleased_ = dfMouseButtons::None;
  dfMouseButtons buttonsPressed_ = dfMouseButtons::None;
};

struct dfInputManager::TouchHit {
  engine::Ref<dfControl> control;
  dfTouchInfo touch;
  engine::Ray ray;
  engine::Vector2 position;

  int get_FingerID() const { return touch.FingerID; }
  int get_Phase() const { return touch.Phase; }
  dfTouchEventArgs GetTouchEvent() const { return dfTouchEventArgs(control.get(), touch, ray); }
  dfDragEventArgs GetDragEvent() const { return dfDragEventArgs(control.get(), dfDragState::None, {}, ray, position); }
};

class dfInputManager::TouchTracker {
 public:
  TouchTracker(dfInputManager* manager, dfControl* control);
  bool get_IsDragging() const { return dragState_ == dfDragState::Dragging; }
  int get_TouchCount() const { return static_cast<int>(touches_.size()); }
  bool IsTrackingFinger(int fingerId) const;
  bool Process(const TouchHit& hit);
  dfControl* control() const { return control_.get(); }

 private:
  bool canFireClick();
  std::vector<dfTouchInfo> getActiveTouches();
  void reset();
  const TouchHit* find(int fingerId) const;
  void erase(int fingerId);
  bool captured(int fingerId) const;
  void uncapture(int fingerId);

  engine::Ref<dfControl> control_;
  // In the order the tracker began to follow the fingers.
  std::vector<std::pair<int, TouchHit>> touches_;
  std::vector<int> capturedFingers_;
  dfInputManager* manager_;
  engine::Vector3 startPosition_{};
  dfDragState dragState_ = dfDragState::None;
  std::any dragData_;
};

class dfInputManager::TouchHandler {
 public:
  explicit TouchHandler(dfInputManager* manager = nullptr) : manager_(manager) {}
  void Process(engine::Camera& camera, dfTouchSource& source, bool retainFocus);
  int trackerCount() const { return static_cast<int>(trackers_.size()); }

 private:
  std::vector<std::unique_ptr<TouchTracker>> trackers_;
  std::vector<int> untrackedFingers_;
  dfInputManager* manager_;
};
