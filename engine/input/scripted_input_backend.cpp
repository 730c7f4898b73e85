/*
 * Collects scripted key, button, mouse and text events in pending_ and touches in fingers_, and
 * Poll turns both into one frame. Presses and releases change the held state at once and record a
 * down or up edge only when that state really changes; HandOver then copies everything out and
 * clears the edges. Touches take their own path: each finger carries flags from which Poll derives
 * one phase per frame. Whatever is held stays held over later polls until it is released or
 * ReleaseAll drops it.
 */
#include "engine/input/scripted_input_backend.h"

#include <algorithm>

namespace engine {

namespace {
// KeyCode::None is refused, and so is a code outside the bit sets, for which test and set would
// throw.
bool ValidKey(KeyCode key) { return static_cast<int>(key) > 0 && static_cast<int>(key) < kKeyCodeCount; }
bool ValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }
}  // namespace

void ScriptedInputBackend::PressKey(KeyCode key) {
  if (!ValidKey(key)) return;
  const auto bit = static_cast<std::size_t>(key);
  // The held bit must be tested before it is set below. A key that is already held gets no second
  // down edge, so repeated presses without a release count as one.
  if (!pending_.keysHeld.test(bit)) pending_.keysDown.set(bit);
  pending_.keysHeld.set(bit);
}

void ScriptedInputBackend::ReleaseKey(KeyCode key) {
  if (!ValidKey(key)) return;
  const auto bit = static_cast<std::size_t>(key);
  // Only a held key leaves an up edge. After TapKey on a free key both edges are set and the held
  // bit is clear.
  if (pending_.keysHeld.test(bit)) pending_.keysUp.set(bit);
  pending_.keysHeld.reset(bit);
}

void ScriptedInputBackend::TapKey(KeyCode key) {
  PressKey(key);
  ReleaseKey(key);
}

void ScriptedInputBackend::SetAxis(std::string_view axisName, float value) {
  // An existing entry is overwritten in place, so each axis name occurs once in the list.
  for (auto& [name, stored] : pending_.axes) {
    if (name == axisName) {
      stored = value;
      return;
    }
  }
  pending_.axes.emplace_back(std::string(axisName), value);
}

// Keeps a list free of duplicates: adding a name that is there or removing one that is not does
// nothing.
void ScriptedInputBackend::SetNamed(std::vector<std::string>& names, std::string_view name, bool present) {
  const auto it = std::find(names.begin(), names.end(), name);
  if (present && it == names.end()) names.emplace_back(name);
  if (!present && it != names.end()) names.erase(it);
}

void ScriptedInputBackend::PressButton(std::string_view buttonName) {
  // This looks at buttonsHeld before the name is added to it below; in the other order no press
  // would count as new.
  if (std::find(pending_.buttonsHeld.begin(), pending_.buttonsHeld.end(), buttonName) == pending_.buttonsHeld.end()) {
    SetNamed(pending_.buttonsDown, buttonName, true);
  }
  SetNamed(pending_.buttonsHeld, buttonName, true);
}

void ScriptedInputBackend::ReleaseButton(std::string_view buttonName) {
  if (std::find(pending_.buttonsHeld.begin(), pending_.buttonsHeld.end(), buttonName) != pending_.buttonsHeld.end()) {
    SetNamed(pending_.buttonsUp, buttonName, true);
  }
  SetNamed(pending_.buttonsHeld, buttonName, false);
}

void ScriptedInputBackend::SetMousePosition(Vector2 position) {
  pending_.mousePosition = Vector3(position.x, position.y, 0.0f);
}

void ScriptedInputBackend::PressMouseButton(int button) {
  if (!ValidButton(button)) return;
  // One bit per button, as in InputState: button 2 gives 1u << 2 = 4.
  const unsigned bit = 1u << button;
  if ((pending_.mouseHeld & bit) == 0) pending_.mouseDown |= bit;
  pending_.mouseHeld |= bit;
}

void ScriptedInputBackend::ReleaseMouseButton(int button) {
  if (!ValidButton(button)) return;
  const unsigned bit = 1u << button;
  if ((pending_.mouseHeld & bit) != 0) pending_.mouseUp |= bit;
  pending_.mouseHeld &= ~bit;
}

void ScriptedInputBackend::Scroll(Vector2 delta) {
  pending_.mouseScrollDelta.x += delta.x;
  pending_.mouseScrollDelta.y += delta.y;
}

void ScriptedInputBackend::TypeText(std::u16string_view text) { pending_.inputString.append(text); }

// Ended and cancelled fingers are skipped though they stay listed until Poll has reported them, so
// an id can be present twice: the finger that is ending and its successor. The pointer leads into
// fingers_ and must not be kept once that vector changes.
ScriptedInputBackend::Finger* ScriptedInputBackend::FindFinger(int fingerId) {
  for (Finger& finger : fingers_) {
    if (finger.fingerId == fingerId && !finger.ended && !finger.cancelled) return &finger;
  }
  return nullptr;
}

void ScriptedInputBackend::BeginTouch(int fingerId, Vector2 position, int tapCount) {
  // A finger id still down is lifted first, as a device reuses ids only after an end.
  if (Finger* old = FindFinger(fingerId)) old->ended = true;
  Finger finger;
  finger.fingerId = fingerId;
  finger.position = finger.reportedPosition = position;
  finger.tapCount = tapCount;
  finger.began = true;
  fingers_.push_back(finger);
}

void ScriptedInputBackend::MoveTouch(int fingerId, Vector2 position) {
  Finger* finger = FindFinger(fingerId);
  if (finger == nullptr) return;
  finger->position = position;
  // A move before the finger's first poll is folded into Began: that frame shows the latest
  // position with a zero delta.
  finger->moved = true;
}

void ScriptedInputBackend::EndTouch(int fingerId) {
  if (Finger* finger = FindFinger(fingerId)) finger->ended = true;
}

void ScriptedInputBackend::EndTouch(int fingerId, Vector2 position) {
  if (Finger* finger = FindFinger(fingerId)) {
    finger->position = position;
    finger->ended = true;
  }
}

void ScriptedInputBackend::CancelTouch(int fingerId) {
  if (Finger* finger = FindFinger(fingerId)) finger->cancelled = true;
}

void ScriptedInputBackend::ReleaseAll() {
  // This leaves no up edges; what was held is simply absent from the next frame.
  pending_.Clear();
  fingers_.clear();
}

void ScriptedInputBackend::Poll(InputState& frame, float unscaledDeltaTime) {
  pending_.HandOver(frame);

  // Fingers reported as ended or cancelled in the previous frame are gone now.
  std::erase_if(fingers_, [](const Finger& f) { return f.reported && (f.ended || f.cancelled); });

  // HandOver does not touch this list, so the previous frame's touches are dropped here.
  frame.touches.clear();
  for (Finger& finger : fingers_) {
    finger.sinceReport += unscaledDeltaTime;
    Touch touch;
    touch.fingerId = finger.fingerId;
    touch.position = finger.position;
    touch.tapCount = finger.tapCount;
    touch.deltaTime = finger.began ? 0.0f : finger.sinceReport;
    // The order of these tests decides which event a frame shows. A finger that moved and ended
    // between two polls is reported once, as Ended, and its deltaPosition still carries the
    // movement.
    if (finger.began) {
      touch.phase = TouchPhase::Began;
    } else if (finger.cancelled) {
      touch.phase = TouchPhase::Canceled;
    } else if (finger.ended) {
      touch.phase = TouchPhase::Ended;
    } else if (finger.moved) {
      touch.phase = TouchPhase::Moved;
    } else {
      touch.phase = TouchPhase::Stationary;
    }
    // Last reported at (10, 10) and now at (13, 8), a finger gets the delta (3, -2).
    touch.deltaPosition = finger.began ? Vector2{} : Vector2(finger.position.x - finger.reportedPosition.x,
                                                             finger.position.y - finger.reportedPosition.y);
    frame.touches.push_back(touch);

    // A finger that began and ended before one poll still shows Began first; its end
    // follows in the next frame.
    finger.began = false;
    finger.moved = false;
    // Taken from the phase, not from the ended flag: a finger that ended before its Began frame
    // must survive one more poll to show its end. Once this is set, the next Poll erases the
    // finger.
    finger.reported = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    finger.reportedPosition = finger.position;
    finger.sinceReport = 0.0f;
  }
}

}  // namespace engine
