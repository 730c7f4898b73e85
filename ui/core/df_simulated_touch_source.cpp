/*
 * Plays up to two fingers from mouse and keyboard state, advancing them once per Update. Update
 * handles the second finger's start and end first, then ages it, then moves the first finger,
 * whose movement may carry the second along. A finger lives as long as its dfTrackedTouch exists,
 * so the count and the list are read from the two pointers.
 */
#include "ui/core/df_simulated_touch_source.h"

#include <limits>

#include "engine/input/input.h"

namespace {
constexpr int kBegan = 0, kMoved = 1, kStationary = 2, kEnded = 3, kCanceled = 4;

engine::Vector2 Mouse() {
  const engine::Vector3 p = engine::Input::mousePosition();
  return engine::Vector2(p.x, p.y);
}
}  // namespace

int dfSimulatedTouchSource::get_TouchCount() { return (primary_ ? 1 : 0) + (secondary_ ? 1 : 0); }

const std::vector<dfTouchInfo>& dfSimulatedTouchSource::get_Touches() {
  touches_.clear();
  if (primary_) touches_.push_back(primary_->ToTouchInfo());
  if (secondary_) touches_.push_back(secondary_->ToTouchInfo());
  return touches_;
}

// The index is a place in the rebuilt list, not a finger id: with the second finger alone, index 0
// is finger 1. An index out of range, negative ones included, makes at() throw.
dfTouchInfo dfSimulatedTouchSource::GetTouch(int index) { return get_Touches().at(static_cast<std::size_t>(index)); }

void dfSimulatedTouchSource::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKey(KeyCode::LeftAlt) && Input::GetMouseButtonDown(1)) {
    if (secondary_) {
      secondary_->set_Phase(kEnded);
    } else {
      secondary_ = std::make_unique<dfTrackedTouch>();
      secondary_->set_Phase(kBegan);
      secondary_->set_FingerID(1);
      secondary_->set_Position(Mouse());
    }
    return;
  }
  if (Input::GetKeyUp(KeyCode::LeftAlt) && secondary_) {
    secondary_->set_Phase(kEnded);
    return;
  }
  // An ended second finger has had its frame and goes. A begun or moved one falls back to
  // stationary, and the code below raises it to moved again if the first finger moves.
  if (secondary_) {
    if (secondary_->get_Phase() == kEnded) {
      secondary_.reset();
    } else if (secondary_->get_Phase() == kBegan || secondary_->get_Phase() == kMoved) {
      secondary_->set_Phase(kStationary);
    }
  }

  bool settled = false;
  if (primary_) {
    // Cleared here and set again by set_Phase or set_Position; a first finger that nothing touched
    // during this update is dropped at the end.
    primary_->set_IsActive(false);
    if (Input::GetKeyDown(KeyCode::Escape)) {
      primary_->set_Phase(kCanceled);
      settled = true;
    } else if (primary_->get_Phase() == kCanceled) {
      settled = true;
    }
  }
  if (!settled) {
    if (Input::GetMouseButtonUp(0)) {
      if (!primary_) return;
      primary_->set_Phase(kEnded);
    } else if (Input::GetMouseButtonDown(0)) {
      primary_ = std::make_unique<dfTrackedTouch>();
      primary_->set_FingerID(0);
      primary_->set_Phase(kBegan);
      primary_->set_Position(Mouse());
      return;
    } else {
      if (!primary_) return;
      if (primary_->get_Phase() != kEnded) {
        const engine::Vector2 m = Mouse();
        // Taken before set_Position overwrites the old position. If the first finger goes from
        // (100, 100) to (110, 95), delta is (10, -5), and a second finger at (300, 200) goes to
        // (290, 205) mirrored or (310, 195) in parallel.
        const engine::Vector2 delta = m - primary_->get_Position();
        const float d = engine::Vector2::Distance(m, primary_->get_Position());
        primary_->set_Position(m);
        const bool moved = d > std::numeric_limits<float>::denorm_min();
        primary_->set_Phase(moved ? kMoved : kStationary);
        if (moved && secondary_) {
          if (MirrorSecondTouch_) {
            secondary_->set_Position(secondary_->get_Position() - delta);
            secondary_->set_Phase(kMoved);
          } else if (ParallelSecondTouch_) {
            secondary_->set_Position(secondary_->get_Position() + delta);
            secondary_->set_Phase(kMoved);
          }
        }
      }
    }
  }
  // An ended or cancelled touch is reported in one frame and gone in the next.
  if (primary_ && !primary_->get_IsActive()) primary_.reset();
}
