/*
 * Routes one frame of input to the controls below the manager. Update offers the frame to touch
 * first; when the touch source reports touches, the mouse, typed text and joystick are skipped for
 * that frame. Otherwise the mouse handler runs, then text or the joystick goes to a control that
 * holds focus. Both pointer handlers keep a control as their own from press to release, so later
 * samples reach it even when the pointer has moved off. Focus, the modal control and the control
 * under the pointer are shared between managers, so each path checks Serves before it acts on a
 * control.
 */
#include "ui/core/df_input_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_error.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_mobile_touch_input_source.h"
#include "ui/core/df_touch_input_source.h"

// [SECTION] Shared state and settings
namespace {

constexpr const char* kNoManagerWarning = "dfInputManager: no dfGUIManager on this object; input is switched off";
// In seconds. A second click must come less than this after the first to count as a double click.
constexpr float kDoubleClickTime = 0.25f;
constexpr float kLowest = std::numeric_limits<float>::lowest();
// Phases arrive in dfTouchInfo as plain integers, so these values must stay equal to what the
// touch sources report.
constexpr int kTouchBegan = 0, kTouchMoved = 1, kTouchStationary = 2, kTouchEnded = 3, kTouchCanceled = 4;

// One handle for all managers, returned by reference so that callers can assign to it. Being weak,
// it reads null once the control is destroyed.
engine::Ref<dfControl>& ControlUnderMouse() {
  static engine::Ref<dfControl> control;
  return control;
}

float Now() { return engine::Time::realtimeSinceStartup(); }

bool Has(dfMouseButtons buttons, dfMouseButtons flag) {
  return (static_cast<int>(buttons) & static_cast<int>(flag)) != 0;
}

}  // namespace

dfInputManager::dfInputManager() = default;
// The instance list holds raw pointers, so a manager must take itself out before it dies, even if
// OnDisable did not run.
dfInputManager::~dfInputManager() { ActiveInstances().Remove(this); }

dfControl* dfInputManager::get_ControlUnderMouse() { return ControlUnderMouse().get(); }

dfList<dfInputManager*>& dfInputManager::ActiveInstances() {
  static auto* instances = new dfList<dfInputManager*>();  // lives for the program
  return *instances;
}

// Clearing the lender first marks the adapter as not borrowed from a component, so get_Adapter and
// forgetLostLenders do not drop it later. A non-null value stays owned by the caller and must
// outlive its use here. Null replaces the previous default adapter and thereby destroys it, so no
// pointer to it may be kept across this call.
void dfInputManager::set_Adapter(dfInputAdapter* value) {
  adapterLender_ = {};
  if (value == nullptr) {
    ownAdapter_ = std::make_unique<dfDefaultInputAdapter>();
    Adapter_ = ownAdapter_.get();
  } else {
    Adapter_ = value;
  }
}

// Accepts null and answers false, which lets callers pass the result of a pick straight in.
bool dfInputManager::Serves(const dfControl* control) const {
  return control != nullptr && control->transform()->IsChildOf(transform());
}

// [SECTION] Picks over ray-cast hits
namespace {

// Shared walk behind both public picks, which differ only in the opacity test they pass in.
template <class Opaque>
dfControl* PickFromHits(engine::Transform* root, std::span<const engine::RaycastHit> hits, Opaque opaque) {
  if (root == nullptr) return nullptr;
  dfControl* modal = dfGUIManager::GetModalControl();
  dfControl* best = nullptr;
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    if (it->collider == nullptr) continue;
    dfControl* control = it->collider->GetComponent<dfControl>();
    if (control == nullptr) continue;
    if (modal != nullptr && !modal->Contains(control)) continue;
    if (!control->enabled() || !control->get_IsEnabled() || !control->get_IsVisible()) continue;
    if (!control->transform()->IsChildOf(root)) continue;
    if (!opaque(control)) continue;
    if (!dfInputManager::passesClipping(control, it->point)) continue;
    // The strict comparison together with the backward walk settles ties. With hits A, B, C of
    // render orders 5, 9, 9, C is met first and kept, B does not exceed 9, and A is lower, so C
    // wins.
    if (best == nullptr || control->get_RenderOrder() > best->get_RenderOrder()) best = control;
  }
  return best;
}

}  // namespace

dfControl* dfInputManager::pickFromHits(engine::Component* root, std::span<const engine::RaycastHit> hits) {
  return PickFromHits(root != nullptr ? root->transform() : nullptr, hits,
                      [](const dfControl* control) { return effectiveOpacity(control) > 0.01f; });
}

dfControl* dfInputManager::pickFromHitsOwnOpacity(engine::Transform* root, std::span<const engine::RaycastHit> hits) {
  // Parents are ignored here: a control of opacity 1 under a parent of 0.005 is still picked,
  // while pickFromHits sees 0.005 and passes it over.
  return PickFromHits(root, hits, [](const dfControl* control) { return control->get_Opacity() >= 0.01f; });
}

float dfInputManager::effectiveOpacity(const dfControl* control) { return control->CalculateOpacity(); }

bool dfInputManager::passesClipping(dfControl* control, const engine::Vector3& point) {
  return dfGUIManager::passesParentClipping(control, point);
}

int dfInputManager::compareHitDistance(const engine::RaycastHit& a, const engine::RaycastHit& b) {
  // Gives -1, 0 or 1. If a distance is not a number both comparisons fail and the hits count as
  // equal.
  return a.distance < b.distance ? -1 : (a.distance > b.distance ? 1 : 0);
}

// [SECTION] Lifecycle and frame routing
void dfInputManager::Awake() {}

void dfInputManager::OnEnable() {
  if (!ActiveInstances().Contains(this)) ActiveInstances().Add(this);
  // Fresh handlers; one still inside its frame (this enable came from its own handler)
  // finishes that frame and goes.
  mouseHandler_ = std::make_shared<MouseHandler>();
  // Made only if touch is on at this moment, so touchHandler_ can be null and processTouchInput
  // has to test for it.
  if (UseTouch_) touchHandler_ = std::make_shared<TouchHandler>(this);
  forgetLostLenders();
  if (Adapter_ == nullptr) chooseAdapter();
  // With touch handling off, the engine is asked to present touches as mouse input, so that the
  // mouse path can serve them.
  engine::Input::set_simulateMouseWithTouches(!UseTouch_);
}

// The dynamic cast lets any behaviour on this object serve as adapter if it also implements
// dfInputAdapter; the first one returned wins. Recording it as lender is what lets its destruction
// be noticed. Without one, the manager makes and owns a default adapter.
void dfInputManager::chooseAdapter() {
  for (engine::Behaviour* behaviour : gameObject()->GetComponents<engine::Behaviour>()) {
    if (auto* adapter = dynamic_cast<dfInputAdapter*>(behaviour)) {
      Adapter_ = adapter;
      adapterLender_ = Lender{engine::Ref<engine::Behaviour>(behaviour), true};
      return;
    }
  }
  set_Adapter(nullptr);
}

// A source or adapter owned by a component dies with it: drop it, and choose again as
// on first use.
void dfInputManager::forgetLostLenders() {
  // The source is only cleared here, since processTouchInput chooses a new one when it finds none.
  // The adapter below is replaced at once, because the mouse and joystick paths do nothing without
  // one.
  if (sourceLender_.lost()) {
    TouchInputSource_ = nullptr;
    sourceLender_ = {};
  }
  if (adapterLender_.lost()) {
    Adapter_ = nullptr;
    adapterLender_ = {};
    chooseAdapter();
  }
}

void dfInputManager::OnDisable() {
  ActiveInstances().Remove(this);
  dfControl* focused = dfGUIManager::get_FocusedControl();
  // Focus is global, so it is dropped only if it lies in this manager's subtree; another manager's
  // focus stays.
  if (focused != nullptr && Serves(focused)) dfGUIManager::SetFocus(nullptr);
}

void dfInputManager::Update() {
  // Looked up on first use and again if the GUI manager has been destroyed. Without one the
  // manager disables itself, so the warning is not repeated every frame.
  if (!guiManager_) {
    guiManager_ = GetComponent<dfGUIManager>();
    if (!guiManager_) {
      engine::Debug::LogWarning(kNoManagerWarning);
      set_enabled(false);
      return;
    }
  }
  forgetLostLenders();
  // Read before the mouse runs: when nothing had focus at the start, a click that sets it does not
  // also send this frame's text or joystick input to the newly focused control.
  const bool focusedAtStart = dfGUIManager::get_FocusedControl() != nullptr;
  const dfLivenessGuard guard(this);
  if (UseTouch_ && processTouchInput()) return;
  if (UseMouse_) processMouseInput();
  // A mouse handler may have destroyed this manager, or switched it off for good.
  if (!guard || !isActiveAndEnabled()) return;
  if (!focusedAtStart) return;
  // True means text was read, and handlers may have run that destroyed this manager, so Update
  // returns without touching a member.
  if (processKeyboard()) return;
  if (!guard || !UseJoystick_) return;
  // Held, just pressed and just released all count, so the joystick also stays quiet in the frame
  // the key is let go.
  for (int key : kSuppressJoystickKeys) {
    const auto code = static_cast<engine::KeyCode>(key);
    if (engine::Input::GetKey(code) || engine::Input::GetKeyDown(code) || engine::Input::GetKeyUp(code)) return;
  }
  processJoystick();
}

void dfInputManager::chooseTouchSource() {
  sourceLender_ = {};
  std::vector<dfTouchInputSource*> sources = gameObject()->GetComponents<dfTouchInputSource>();
  // Highest priority first; the stable sort keeps component order on ties. Priorities 1, 5, 5 make
  // the second component the first one tried. Disabled components and those without a source are
  // passed over. The choice then stands until its component is destroyed or the source is set
  // anew: disabling the component does not bring a new choice.
  std::stable_sort(sources.begin(), sources.end(),
                   [](const dfTouchInputSource* a, const dfTouchInputSource* b) { return a->Priority > b->Priority; });
  for (dfTouchInputSource* component : sources) {
    if (!component->enabled()) continue;
    if (dfTouchSource* source = component->get_Source()) {
      TouchInputSource_ = source;
      sourceLender_ = Lender{engine::Ref<engine::Behaviour>(component), true};
      return;
    }
  }
  TouchInputSource_ = dfMobileTouchInputSource::get_Instance();
}

// True means that touches own this frame and Update must stop. The source has to be updated before
// its touch count is read.
bool dfInputManager::processTouchInput() {
  if (TouchInputSource_ == nullptr) chooseTouchSource();
  TouchInputSource_->Update();
  if (TouchInputSource_->get_TouchCount() == 0) return false;
  engine::Camera* camera = RenderCamera_.get();
  // No camera: touches exist but cannot be aimed; the frame still counts as a touch frame.
  if (camera == nullptr || touchHandler_ == nullptr) return true;
  dfLivenessGuard guard(this);
  // Hold keeps the handler alive through the call, even if an event handler re-enables this
  // manager and OnEnable replaces touchHandler_.
  guard.Hold(touchHandler_)->Process(*camera, *TouchInputSource_, RetainFocus_);
  return true;
}

void dfInputManager::processMouseInput() {
  if (!guiManager_ || Adapter_ == nullptr) return;
  engine::Camera* camera = RenderCamera_.get();
  if (camera == nullptr) return;  // nothing to cast pointer rays through
  const engine::Vector2 p = Adapter_->GetMousePosition();
  const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(p.x, p.y, 0.0f));
  // The pick uses the screen position; the ray is only passed on in the event arguments.
  dfControl* hit = dfGUIManager::PickControlAcrossManagers(p);
  // A control of another manager counts as empty space here, so this handler does not enter or
  // press it.
  if (!Serves(hit)) hit = nullptr;
  ControlUnderMouse() = hit;
  dfLivenessGuard guard(this);
  guard.Hold(mouseHandler_)->ProcessInput(*this, *Adapter_, ray, hit, RetainFocus_);
}

bool dfInputManager::processKeyboard() {
  dfControl* focused = dfGUIManager::get_FocusedControl();
  if (focused == nullptr) return false;
  const std::u16string& typed = engine::Input::inputString();
  if (typed.empty()) return false;
  if (!Serves(focused)) return false;
  // Copied: the frame's text belongs to the engine's input, which a handler may reset.
  const std::u16string text = typed;
  const dfLivenessGuard guard(this, focused);
  for (char16_t c : text) {
    // Backspace (8) and line feed (10) are not sent as key presses; a carriage return (13) is.
    // Text made up only of skipped characters still returns true and so keeps the joystick out for
    // this frame.
    if (c == 8 || c == 10) continue;
    if (!guard) break;  // a handler destroyed the focused control or this manager
    dfKeyEventArgs args(focused, c, false, false, false);
    args.Character = c;
    // The whole text goes to the control that had focus at the start, even if a handler moves the
    // focus between two characters.
    focused->OnKeyPress(&args);
  }
  return true;
}

void dfInputManager::processJoystick() {
  // Declared outside the try block so that the catch clause can still ask whether the manager
  // lives.
  const dfLivenessGuard self(this);
  try {
    dfControl* focused = dfGUIManager::get_FocusedControl();
    if (focused == nullptr || !Serves(focused)) return;
    // After every key or click sent: the focused control and this manager (with its
    // adapter) must still live, else the path ends.
    const dfLivenessGuard guard(this, focused);
    // Fetched anew for each use, because a handler may install another adapter or destroy the
    // component that lent it; a stored pointer could dangle.
    auto adapter = [this]() -> dfInputAdapter* { return get_Adapter(); };
    if (adapter() == nullptr) return;
    const float h = adapter()->GetAxis(HorizontalAxis_);
    const float v = adapter()->GetAxis(VerticalAxis_);
    // At rest: the next push past the threshold acts at once.
    if (std::fabs(h) < 0.5f && std::fabs(v) <= 0.5f) lastAxisCheck_ = engine::Time::deltaTime() - AxisPollingInterval;
    if (Now() - lastAxisCheck_ > AxisPollingInterval) {
      if (std::fabs(h) >= 0.5f) {
        lastAxisCheck_ = Now();
        dfKeyEventArgs args(focused, h > 0.0f ? 275 : 276, false, false, false);
        focused->OnKeyDown(&args);
        if (!guard) return;
      }
      // Tested inside the same poll as the horizontal axis, so a diagonal push sends two keys.
      if (std::fabs(v) >= 0.5f) {
        lastAxisCheck_ = Now();
        dfKeyEventArgs args(focused, v > 0.0f ? 273 : 274, false, false, false);
        focused->OnKeyDown(&args);
        if (!guard) return;
      }
    }
    // Zero turns the click button off.
    if (JoystickClickButton_ != 0) {
      // The joystick has no pointer, so the event is placed at the control's centre projected to
      // the screen. Without a camera, position and ray stay at their defaults.
      auto mouseArgs = [&](dfControl* control) {
        engine::Camera* camera = control->GetCamera();
        const engine::Vector3 s = camera != nullptr ? camera->WorldToScreenPoint(control->GetCenter()) : engine::Vector3();
        const engine::Ray ray = camera != nullptr ? camera->ScreenPointToRay(s) : engine::Ray();
        return dfMouseEventArgs(control, dfMouseButtons::Left, 0, ray, engine::Vector2(s.x, s.y), 0.0f);
      };
      if (adapter() == nullptr) return;
      if (adapter()->GetKeyDown(JoystickClickButton_)) {
        dfMouseEventArgs args = mouseArgs(focused);
        focused->OnMouseDown(&args);
        if (!guard) return;
        // Remembered so that a release clicks only if the same control still has focus; moving the
        // focus while the button is held cancels the click.
        buttonDownTarget_ = focused;
      }
      if (adapter() == nullptr) return;
      if (adapter()->GetKeyUp(JoystickClickButton_)) {
        // Click comes before mouse up, in the same order as the mouse and touch paths.
        if (buttonDownTarget_.get() == focused) focused->SimulateClick();
        if (!guard) return;
        dfMouseEventArgs args = mouseArgs(focused);
        focused->OnMouseUp(&args);
        if (!guard) return;
        buttonDownTarget_.reset();
      }
    }
    // The default click button, 351, lies in this range of 350 to 369, so pressing it sends a key
    // down after the mouse down.
    for (int key = kJoystick1Button0; key <= kJoystick1Button19; ++key) {
      if (adapter() == nullptr) return;
      if (!adapter()->GetKeyDown(key)) continue;
      dfKeyEventArgs args(focused, key, false, false, false);
      focused->OnKeyDown(&args);
      if (!guard) return;
    }
  } catch (const engine::InputError& error) {
    // The configuration has no such axis: the joystick is not tried again. Anything else
    // (a handler's failure) is not this path's to handle and passes out.
    // Raised by a handler that destroyed this manager first: nothing is left to switch off.
    if (!self) return;
    engine::Debug::LogError("dfInputManager (" + name() + "): " + error.what());
    // Stays off until set_UseJoystick(true).
    UseJoystick_ = false;
  }
}

bool dfInputManager::ProcessKeyEvent(int eventType, int keyCode, int modifiers) {
  dfControl* focused = dfGUIManager::get_FocusedControl();
  if (focused == nullptr || !focused->get_IsEnabled() || !Serves(focused)) return false;
  // The mask 10 is Control (2) plus Command (8), so either sets the control flag. Modifiers 9,
  // which is Shift plus Command, give control and shift but not alt.
  dfKeyEventArgs args(focused, keyCode, (modifiers & 10) != 0, (modifiers & 1) != 0, (modifiers & 4) != 0);
  if (keyCode >= 32 && keyCode <= 122) {
    const int c = keyCode;
    // Shift changes letter case and nothing else: 97 ('a') becomes 65 ('A'), while 49 ('1') stays
    // 49.
    args.Character = static_cast<char16_t>(args.Shift ? std::toupper(c) : std::tolower(c));
  }
  if (eventType == 4) {
    focused->OnKeyDown(&args);
  } else if (eventType == 5) {
    focused->OnKeyUp(&args);
  }
  // The arguments are local, so this is readable even if the handler destroyed the control. An
  // event type other than 4 or 5 raises nothing.
  return args.Used;
}

// [SECTION] Mouse
dfInputManager::MouseHandler::MouseHandler()
    : lastPosition_(static_cast<float>(INT32_MIN), static_cast<float>(INT32_MIN)), moveDelta_(0.0f, 0.0f) {}

dfMouseEventArgs dfInputManager::MouseHandler::Args(dfControl* source, dfMouseButtons buttons, int clicks,
                                                    const engine::Ray& ray, engine::Vector2 position,
                                                    float wheel) const {
  return dfMouseEventArgs(source, buttons, clicks, ray, position, wheel);
}

// Packs each button into the bit with its index, so buttons 0 and 2 held give 5. The cast relies
// on dfMouseButtons using the same bits.
void dfInputManager::MouseHandler::readButtons(dfInputAdapter& adapter) {
  int held = 0, released = 0, pressed = 0;
  for (int i = 0; i < 3; ++i) {
    if (adapter.GetMouseButton(i)) held |= 1 << i;
    if (adapter.GetMouseButtonUp(i)) released |= 1 << i;
    if (adapter.GetMouseButtonDown(i)) pressed |= 1 << i;
  }
  buttonsDown_ = static_cast<dfMouseButtons>(held);
  buttonsReleased_ = static_cast<dfMouseButtons>(released);
  buttonsPressed_ = static_cast<dfMouseButtons>(pressed);
}

// setActive and ProcessInput check after every raise that the manager still lives; the
// controls they address are re-read from their handles after each raise, never kept as
// pointers across one. setActive answers whether the manager lives.
bool dfInputManager::MouseHandler::setActive(dfInputManager& manager, dfControl* control, engine::Vector2 position,
                                             const engine::Ray& ray) {
  const dfLivenessGuard guard(&manager);
  const engine::Ref<dfControl> next(control);
  // Leave is raised before enter. If the control stays the same neither is raised, but the start
  // position and drag state below are still refreshed.
  if (dfControl* active = activeControl_.get(); active != nullptr && active != control) {
    dfMouseEventArgs args(active);
    args.Position = position;
    args.Ray = ray;
    active->OnMouseLeave(&args);
    if (!guard) return false;
  }
  // The leave handler may have destroyed the control about to be entered.
  if (dfControl* entered = next.get(); entered != nullptr && entered != activeControl_.get()) {
    // Entering a control forgets a pending click, so two quick clicks on different controls do not
    // make a double click.
    lastClickTime_ = 0.0f;
    // Set in the future to delay the first hover. With the defaults, entering at time 10 stores
    // 10.25, and a hover needs more than 0.1 s beyond that, so it comes after 10.35. Later hovers
    // follow at the plain interval.
    lastHoverTime_ = Now() + manager.get_HoverStartDelay();
    dfMouseEventArgs args(entered);
    args.Position = position;
    args.Ray = ray;
    entered->OnMouseEnter(&args);
    if (!guard) return false;
  }
  activeControl_ = next.get();
  dfControl* now = activeControl_.get();
  // While no button is down this runs every frame, so the stored position follows a moving control
  // and freezes when a button goes down. The release step compares against it.
  startPosition_ = now != nullptr ? now->transform()->position() : engine::Vector3(kLowest, kLowest, kLowest);
  lastPosition_ = position;
  // Also lifts an earlier refusal, so the next press may ask for a drag again.
  dragState_ = dfDragState::None;
  return true;
}

// Works as a state machine with three parts: a running drag, a frame without button changes, and a
// press or release. With no button held the active control follows the pointer; once a button is
// down it stays fixed and receives moves, drag start and mouse up wherever the pointer goes.
void dfInputManager::MouseHandler::ProcessInput(dfInputManager& manager, dfInputAdapter& adapter,
                                                const engine::Ray& ray, dfControl* control, bool retainFocus) {
  const engine::Vector2 p = adapter.GetMousePosition();
  // The adapter is read only in these first steps, before any event is raised, so a handler may
  // replace it freely.
  readButtons(adapter);
  float wheel = adapter.GetAxis(kScrollWheelAxis);
  // Any real wheel step counts as at least one: 0.1 becomes 1, -0.3 becomes -1, and 2.5 stays 2.5.
  if (!engine::Mathf::Approximately(wheel, 0.0f)) wheel = engine::Mathf::Sign(wheel) * std::max(1.0f, std::fabs(wheel));
  moveDelta_ = p - lastPosition_;
  lastPosition_ = p;
  const float now = Now();
  // From here on `manager` is read only while the guard holds; `hit` tests false once
  // the control under the pointer is destroyed.
  const dfLivenessGuard guard(&manager);
  const engine::Ref<dfControl> hit(control);
  // Taken before any event is raised, because `hit` also reads as none when a handler destroys the
  // control. The end of a drag needs to tell these two cases apart.
  const bool overNothing = control == nullptr;

  if (dragState_ == dfDragState::Dragging) {
    // Any button released in this frame, not just the one that began the drag, ends it.
    if (buttonsReleased_ == dfMouseButtons::None) {
      if (control == activeControl_.get()) return;
      if (hit.get() != lastDragControl_.get()) {
        if (dfControl* last = lastDragControl_.get()) {
          dfDragEventArgs args(last, dragState_, dragData_, ray, p);
          last->OnDragLeave(&args);
          if (!guard) return;
        }
        if (dfControl* c = hit.get()) {
          dfDragEventArgs args(c, dragState_, dragData_, ray, p);
          c->OnDragEnter(&args);
          if (!guard) return;
        }
        // A frame that changes the target raises leave and enter only; drag over starts with a
        // later frame that moves more than one pixel.
        lastDragControl_ = hit.get();
        return;
      }
      if (dfControl* c = hit.get(); c != nullptr && moveDelta_.magnitude() > 1.0f) {
        dfDragEventArgs args(c, dragState_, dragData_, ray, p);
        c->OnDragOver(&args);
      }
      return;
    }
    // Drop.
    dfDragEventArgs end(activeControl_.get(), dfDragState::None, dragData_, ray, p);
    if (dfControl* c = hit.get(); c != nullptr && c != activeControl_.get()) {
      dfDragEventArgs drop(c, dfDragState::Dragging, dragData_, ray, p);
      c->OnDragDrop(&drop);
      if (!guard) return;
      // The target accepts by marking the event used and also changing its state. A handler that
      // sets Used but leaves the state at Dragging has not accepted, and the source is told
      // Cancelled.
      if (!drop.Used || drop.State == dfDragState::Dragging) drop.State = dfDragState::Cancelled;
      end.State = drop.State;
      end.Data = drop.Data;
      end.Target = hit.get();
    } else {
      // Release over empty space gives CancelledNoTarget; release over the source itself gives
      // Cancelled.
      end.State = overNothing ? dfDragState::CancelledNoTarget : dfDragState::Cancelled;
    }
    if (dfControl* dragged = activeControl_.get()) {
      end.Source = dragged;
      dragged->OnDragEnd(&end);
      if (!guard) return;
    }
    // Clears the gesture and returns, so the release that ends a drag raises neither a click nor a
    // mouse up.
    lastHoverTime_ = 0.0f;
    dragState_ = dfDragState::None;
    lastDragControl_.reset();
    activeControl_.reset();
    lastClickTime_ = 0.0f;
    lastPosition_ = p;
    return;
  }

  if (buttonsPressed_ == dfMouseButtons::None && buttonsReleased_ == dfMouseButtons::None) {
    dfControl* active = activeControl_.get();
    if (active != nullptr && active == control && moveDelta_.magnitude() == 0.0f &&
        now - lastHoverTime_ > manager.get_HoverNotificationFrequency()) {
      dfMouseEventArgs args = Args(active, buttonsDown_, 0, ray, p, wheel);
      active->OnMouseHover(&args);
      if (!guard) return;
      lastHoverTime_ = now;
    }
    if (buttonsDown_ == dfMouseButtons::None) {
      if (wheel != 0.0f && hit) {
        // Activating first makes the enter event come before the wheel event. The control is then
        // read again, since the enter handler may have destroyed it.
        if (!setActive(manager, hit.get(), p, ray)) return;
        if (dfControl* c = hit.get()) {
          dfMouseEventArgs args = Args(c, buttonsDown_, 0, ray, p, wheel);
          c->OnMouseWheel(&args);
        }
        return;
      }
      if (!setActive(manager, hit.get(), p, ray)) return;
    } else {
      dfControl* pressed = activeControl_.get();
      // The distance is this frame's movement, not the total since the press: 1.5 pixels in a
      // frame raises a move, 3 pixels asks for a drag.
      if (pressed != nullptr && moveDelta_.magnitude() >= 2.0f &&
          (Has(buttonsDown_, dfMouseButtons::Left) || Has(buttonsDown_, dfMouseButtons::Right)) &&
          dragState_ != dfDragState::Refused) {
        dfDragEventArgs args(pressed);
        args.Position = p;
        pressed->OnDragStart(&args);
        if (!guard) return;
        if (args.State == dfDragState::Dragging) {
          dragState_ = dfDragState::Dragging;
          dragData_ = args.Data;
          return;
        }
        // Keeps the control from being asked on each further move of the same press. The refused
        // movement still goes on below as a mouse move.
        dragState_ = dfDragState::Refused;
      }
    }
    if (dfControl* moved = activeControl_.get(); moved != nullptr && moveDelta_.magnitude() >= 1.0f) {
      dfMouseEventArgs args = Args(moved, buttonsDown_, 0, ray, p, wheel);
      args.MoveDelta = moveDelta_;
      moved->OnMouseMove(&args);
    }
    return;
  }

  if (buttonsPressed_ != dfMouseButtons::None) {
    lastHoverTime_ = now + manager.get_HoverStartDelay();
    if (dfControl* active = activeControl_.get(); active == nullptr) {
      dfControl* c = hit.get();
      if (c == nullptr || manager.Serves(c)) {
        if (!setActive(manager, c, p, ray)) return;
        if (dfControl* target = hit.get()) {
          // Focus is set before the mouse down, and here only when no control was active before
          // the press.
          dfGUIManager::SetFocus(target);
          if (!guard) return;
          if (dfControl* pressed = hit.get()) {
            dfMouseEventArgs args = Args(pressed, buttonsPressed_, 0, ray, p, wheel);
            pressed->OnMouseDown(&args);
            if (!guard) return;
          }
        } else if (!retainFocus) {
          dfControl* focused = dfGUIManager::get_FocusedControl();
          if (focused != nullptr && manager.Serves(focused)) focused->Unfocus();
          if (!guard) return;
        }
      }
    } else if (manager.Serves(active)) {
      dfMouseEventArgs args = Args(active, buttonsPressed_, 0, ray, p, wheel);
      active->OnMouseDown(&args);
      if (!guard) return;
    }
    // A press and release within one frame are both handled, the press first; otherwise the frame
    // ends here.
    if (buttonsReleased_ == dfMouseButtons::None) return;
  }

  // Release.
  lastHoverTime_ = now + manager.get_HoverStartDelay();
  dfControl* active = activeControl_.get();
  // With nothing active there is no press to finish, so the control under the pointer is just made
  // active.
  if (active == nullptr) {
    setActive(manager, hit.get(), p, ray);
    return;
  }
  if (active == hit.get() && buttonsDown_ == dfMouseButtons::None) {
    const float s = active->PixelsToUnits();
    // A control that moved by more than a pixel since the press (a scrolled list) is
    // not clicked.
    if (engine::Vector3::Distance(startPosition_ / s, active->transform()->position() / s) <= 1.0f) {
      dfMouseEventArgs args = Args(active, buttonsReleased_, 1, ray, p, wheel);
      // 0 means no click is pending, also in the first quarter second after start-up.
      if (lastClickTime_ == 0.0f || now - lastClickTime_ >= kDoubleClickTime) {
        lastClickTime_ = now;
        active->OnClick(&args);
      } else {
        lastClickTime_ = 0.0f;
        active->OnDoubleClick(&args);
      }
      if (!guard) return;
    }
  }
  // Mouse up goes to the active control even when the pointer is elsewhere and no click was
  // raised.
  if (dfControl* stillActive = activeControl_.get()) {
    dfMouseEventArgs args = Args(stillActive, buttonsReleased_, 0, ray, p, wheel);
    stillActive->OnMouseUp(&args);
    if (!guard) return;
  }
  if (buttonsDown_ != dfMouseButtons::None || activeControl_.get() == hit.get()) return;
  // The last button went up away from the control, so it is left now; the next frame without a
  // button enters whatever lies under the pointer.
  setActive(manager, nullptr, p, ray);
}

// [SECTION] Touch
dfInputManager::TouchTracker::TouchTracker(dfInputManager* manager, dfControl* control)
    : control_(control), manager_(manager) {
  if (control != nullptr) startPosition_ = control->transform()->position();
}

const dfInputManager::TouchHit* dfInputManager::TouchTracker::find(int fingerId) const {
  for (const auto& [id, hit] : touches_) {
    if (id == fingerId) return &hit;
  }
  return nullptr;
}

bool dfInputManager::TouchTracker::IsTrackingFinger(int fingerId) const { return find(fingerId) != nullptr; }

void dfInputManager::TouchTracker::erase(int fingerId) {
  std::erase_if(touches_, [fingerId](const auto& entry) { return entry.first == fingerId; });
}

// A captured finger is one that went down on the control as its first tracked finger. Only such a
// finger can press, click or drag; one that slid in gets enter, hover, move and leave.
bool dfInputManager::TouchTracker::captured(int fingerId) const {
  return std::find(capturedFingers_.begin(), capturedFingers_.end(), fingerId) != capturedFingers_.end();
}

void dfInputManager::TouchTracker::uncapture(int fingerId) { std::erase(capturedFingers_, fingerId); }

// Forgets fingers and drag but keeps the control, so the tracker can serve later touches on it.
void dfInputManager::TouchTracker::reset() {
  dragState_ = dfDragState::None;
  touches_.clear();
  capturedFingers_.clear();
}

bool dfInputManager::TouchTracker::canFireClick() {
  dfControl* control = control_.get();
  if (control == nullptr) return false;
  const float s = control->PixelsToUnits();
  return engine::Vector3::Distance(startPosition_ / s, control->transform()->position() / s) <= 1.0f;
}

// The stored hits date from the moment each finger was taken on, so current samples are looked up
// by finger id. A finger the source no longer reports is left out, and the result keeps tracking
// order.
std::vector<dfTouchInfo> dfInputManager::TouchTracker::getActiveTouches() {
  std::vector<dfTouchInfo> result;
  dfTouchSource* source = manager_ != nullptr ? manager_->get_TouchInputSource() : nullptr;
  if (source == nullptr) return result;  // the lending component went away this frame
  const auto& current = source->get_Touches();
  for (const auto& entry : touches_) {
    for (const dfTouchInfo& touch : current) {
      if (touch.FingerID == entry.first) {
        result.push_back(touch);
        break;
      }
    }
  }
  return result;
}

// After every raise: the tracked control and the manager must still live, else the
// sample counts as taken and nothing more is read (the tracker forgets a destroyed
// control at its next sample).
bool dfInputManager::TouchTracker::Process(const TouchHit& hit) {
  // Returns true when the sample is taken. False lets the touch handler offer a finger that no
  // tracker follows yet to the other trackers.
  const int f = hit.get_FingerID();
  const int ph = hit.get_Phase();
  dfControl* control = control_.get();
  if (control == nullptr) {
    // The tracked control is gone: forget its fingers and take nothing.
    reset();
    return false;
  }
  const dfLivenessGuard guard(manager_, control);

  if (dragState_ == dfDragState::Dragging) {
    // While one finger drags, others are refused and not tracked; they may enter the control after
    // the drag has ended.
    if (!captured(f)) return false;
    if (ph == kTouchStationary || ph == kTouchBegan || ph == kTouchMoved) return true;
    if (ph == kTouchCanceled) {
      dfDragEventArgs end(control, dfDragState::Cancelled, dragData_, hit.ray, hit.position);
      control->OnDragEnd(&end);
      if (!guard) return true;
      reset();
      return true;
    }
    // This state stands for a release over empty space and also over the source itself, since
    // neither reaches the drop below.
    dfDragEventArgs end(control, dfDragState::CancelledNoTarget, dragData_, hit.ray, hit.position);
    dfControl* target = hit.control.get();
    if (target != nullptr && target != control) {
      dfDragEventArgs drop(target, dfDragState::Dragging, dragData_, hit.ray, hit.position);
      target->OnDragDrop(&drop);
      if (!guard) return true;
      // Stricter than the mouse path: any state other than Dropped becomes Cancelled.
      if (!drop.Used || drop.State != dfDragState::Dropped) drop.State = dfDragState::Cancelled;
      end.State = drop.State;
      end.Data = drop.Data;
      end.Target = hit.control.get();
    }
    control->OnDragEnd(&end);
    if (!guard) return true;
    reset();
    return true;
  }

  if (!IsTrackingFinger(f)) {
    if (hit.control.get() != control) return false;
    touches_.emplace_back(f, hit);
    if (touches_.size() == 1) {
      dfTouchEventArgs enter = hit.GetTouchEvent();
      control->OnMouseEnter(&enter);
      if (!guard) return true;
      if (ph == kTouchBegan) {
        capturedFingers_.push_back(f);
        startPosition_ = control->transform()->position();
        dfTouchEventArgs down = hit.GetTouchEvent();
        control->OnMouseDown(&down);
      }
      return true;
    }
    // A further finger that goes down here is reported at once; one that slid in is reported with
    // the next sample.
    if (ph == kTouchBegan) {
      dfTouchEventArgs multi(control, getActiveTouches(), hit.ray);
      control->OnMultiTouch(&multi);
    }
    return true;
  }

  if (ph == kTouchEnded || ph == kTouchCanceled) {
    // Removed before any event is raised, so the counts below and the touches reported to handlers
    // no longer include this finger.
    erase(f);
    if (touches_.empty()) dragState_ = dfDragState::None;
    if (touches_.empty() && ph == kTouchEnded) {
      if (captured(f)) {
        if (canFireClick() && hit.control.get() == control) {
          dfTouchEventArgs click = hit.GetTouchEvent();
          // The tap count comes with the touch sample, so no click time is kept here.
          if (hit.touch.TapCount < 2) {
            control->OnClick(&click);
          } else {
            control->OnDoubleClick(&click);
          }
          if (!guard) return true;
        }
        dfTouchEventArgs up = hit.GetTouchEvent();
        up.Source = control;
        control->OnMouseUp(&up);
        if (!guard) return true;
      }
      uncapture(f);
      return true;
    }
    uncapture(f);
    // Going from two fingers to one ends the multi-touch. Going from three to two falls through
    // and reports the remaining two.
    if (touches_.size() == 1) {
      control->OnMultiTouchEnd();
      return true;
    }
  }

  // With two or more fingers each sample becomes a multi-touch event, so no hover, move or drag
  // start is raised.
  if (touches_.size() >= 2) {
    dfTouchEventArgs multi(control, getActiveTouches(), hit.ray);
    control->OnMultiTouch(&multi);
    return true;
  }
  if (ph == kTouchStationary) {
    if (hit.control.get() != control) return false;
    dfTouchEventArgs hover = hit.GetTouchEvent();
    control->OnMouseHover(&hover);
    return true;
  }
  if (captured(f) && dragState_ == dfDragState::None && ph == kTouchMoved) {
    dfDragEventArgs start = hit.GetDragEvent();
    control->OnDragStart(&start);
    if (!guard) return true;
    // Both the state and Used must be set, whereas the mouse path looks at the state alone.
    if (start.State == dfDragState::Dragging && start.Used) {
      dragState_ = dfDragState::Dragging;
      dragData_ = start.Data;
      return true;
    }
    // Holds until the last tracked finger is lifted, so the control is asked once per touch.
    dragState_ = dfDragState::Refused;
  }
  // A finger that was not captured is let go when it slides off, and its next sample is routed
  // afresh. A captured one stays and keeps sending moves.
  if (hit.control.get() != control && !captured(f)) {
    dfTouchEventArgs leave = hit.GetTouchEvent();
    leave.Source = control;
    control->OnMouseLeave(&leave);
    if (!guard) return true;
    erase(f);
    return true;
  }
  dfTouchEventArgs move = hit.GetTouchEvent();
  move.Source = control;
  control->OnMouseMove(&move);
  return true;
}

// After each sample given to a tracker: the manager and the camera must still live.
void dfInputManager::TouchHandler::Process(engine::Camera& camera, dfTouchSource& source, bool retainFocus) {
  // Cleared first, so the shared handle reads null unless a finger lies over a control of this
  // manager. With several, the last in the list stands.
  ControlUnderMouse().reset();
  const dfLivenessGuard guard(manager_, &camera);
  // Copied: handlers may make the source sample again.
  const std::vector<dfTouchInfo> touches = source.get_Touches();
  for (const dfTouchInfo& t : touches) {
    if (!guard) return;
    // Each finger is routed by what lies under it alone: a finger over empty space never
    // goes to the control under another finger.
    dfControl* under = dfGUIManager::PickControlAcrossManagers(t.Position);
    if (under != nullptr && manager_ != nullptr && !manager_->Serves(under)) under = nullptr;
    if (under != nullptr) ControlUnderMouse() = under;

    if (under == nullptr && t.Phase == kTouchBegan) {
      // Focus is dropped by the first finger on empty space, not again while such a finger is
      // still down.
      if (!retainFocus && untrackedFingers_.empty()) {
        dfControl* focused = dfGUIManager::get_FocusedControl();
        if (focused != nullptr && manager_ != nullptr && manager_->Serves(focused)) focused->Unfocus();
      }
      untrackedFingers_.push_back(t.FingerID);
      continue;
    }
    // A finger that began on empty space is ignored until it is lifted, even if it slides over a
    // control.
    if (std::find(untrackedFingers_.begin(), untrackedFingers_.end(), t.FingerID) != untrackedFingers_.end()) {
      if (t.Phase == kTouchEnded || t.Phase == kTouchCanceled) std::erase(untrackedFingers_, t.FingerID);
      continue;
    }
    TouchHit hit;
    hit.control = under;
    hit.touch = t;
    hit.ray = camera.ScreenPointToRay(engine::Vector3(t.Position.x, t.Position.y, 0.0f));
    hit.position = t.Position;

    bool handled = false;
    for (std::size_t i = 0; i < trackers_.size(); ++i) {
      // A followed finger goes to its own tracker wherever it now lies, and whatever that tracker
      // answers, no other is asked.
      if (trackers_[i]->IsTrackingFinger(t.FingerID)) {
        trackers_[i]->Process(hit);
        handled = true;
        break;
      }
    }
    if (handled) continue;
    for (std::size_t i = 0; i < trackers_.size(); ++i) {
      if (trackers_[i]->Process(hit)) {
        handled = true;
        break;
      }
      if (!guard) return;
    }
    if (handled || under == nullptr || !hit.control) continue;
    const bool known = std::any_of(trackers_.begin(), trackers_.end(),
                                   [&hit](const auto& tracker) { return tracker->control() == hit.control.get(); });
    // The control's own tracker has already turned the sample down, for instance during a drag. A
    // second tracker would give the control two competing states.
    if (known) continue;
    // The tracker stays in the list after its fingers lift and serves the next touch on the same
    // control.
    trackers_.push_back(std::make_unique<TouchTracker>(manager_, hit.control.get()));
    trackers_.back()->Process(hit);
  }
}
