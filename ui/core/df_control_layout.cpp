// dfControl: anchor layout (margins recorded against the parent and re-applied when the
// parent's size changes), pixel and relative positions, pixel snapping and resolution
// changes.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/debug.h"
#include "engine/math/mathf.h"
#include "engine/transform.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_vector_extensions.h"

namespace {
constexpr const char* kNoParentTransformMessage = "dfControl: cannot place a control that has no parent transform";
constexpr const char* kNoManagerMessage = "dfControl: no GUI manager found for a top-level control";
// Adds up as 192 for the two centre flags plus 256 for Proportional.
constexpr int kLayoutPassMask = 448;   // both centre flags | Proportional
constexpr int kDefaultAnchor = 5;      // Top | Left
constexpr const char* kResolutionChangedMessage = "OnResolutionChanged";

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
}  // namespace

// [state object] --------------------------------------------------------------------------

dfControl::AnchorLayoutState::AnchorLayoutState(dfAnchorFlags anchor, dfControl* owner) : anchor_(anchor) {
  Attach(owner);
  Reset(false);
}

void dfControl::AnchorLayoutState::set_AnchorStyle(dfAnchorFlags value) {
  if (value == anchor_) return;
  anchor_ = value;
  // Margins are pixels or fractions depending on the flags, so a new style needs them measured
  // again from the current placement.
  Reset(false);
}

void dfControl::AnchorLayoutState::Attach(dfControl* owner) {
  owner_ = owner;
  // The control's own flags win over the state's copy, so attaching again picks up a change made
  // on the control.
  if (owner != nullptr) anchor_ = owner->anchor_;
}

// Must hold before GetParentSize is called, which dereferences the owner and, without a parent
// control, the manager unchecked.
bool dfControl::AnchorLayoutState::HasParentSize() const {
  dfControl* owner = owner_.get();
  return owner != nullptr && (owner->parent_.get() != nullptr || owner->GetManager() != nullptr);
}

Vector2 dfControl::AnchorLayoutState::GetParentSize() const {
  dfControl* owner = owner_.get();
  if (dfControl* parent = owner->parent_.get()) return parent->size_;
  return owner->GetManager()->GetScreenSize();
}

// Records where the control stands now as the margins later layouts restore. With no parent
// transform, no anchor, an inactive object or no parent size, the old margins stay.
void dfControl::AnchorLayoutState::Reset(bool force) {
  dfControl* owner = owner_.get();
  if (owner == nullptr || owner->transform()->parent() == nullptr || anchor_ == dfAnchorFlags::None) return;
  // A pass moves and resizes the control itself; recording halfway through would replace the very
  // margins being applied. Force bypasses this check, but not the others.
  if (!force && (performingLayout_ || suspendLayoutCount_ > 0)) return;
  if (!owner->gameObject()->activeSelf() || !HasParentSize()) return;
  const Vector3 pos = owner->ComputeRelativePosition();
  const Vector2 size = owner->size_;
  const Vector2 parent = GetParentSize();
  hasMargins_ = true;
  if (Has(dfAnchorFlags::Proportional)) {
    // Here both right and bottom are measured from the left and top edges, as fractions. At x 20
    // and width 50 in a parent 200 wide, left is 0.1 and right is 0.35.
    margins_.left = pos.x / parent.x;
    margins_.right = (pos.x + size.x) / parent.x;
    margins_.top = pos.y / parent.y;
    margins_.bottom = (pos.y + size.y) / parent.y;
  } else {
    margins_.left = pos.x;
    margins_.top = pos.y;
    // Here right and bottom are gaps to the parent's far edges: the same control gets 200 - 50 -
    // 20 = 130.
    margins_.right = parent.x - size.x - pos.x;
    margins_.bottom = parent.y - size.y - pos.y;
  }
}

void dfControl::AnchorLayoutState::ResumeLayout() {
  const int previous = suspendLayoutCount_;
  suspendLayoutCount_ = std::max(0, previous - 1);
  // Only the call that brings the count from one to zero runs the postponed layout; a surplus
  // resume finds zero and does nothing.
  if (previous >= 1 && suspendLayoutCount_ == 0 && pendingLayoutRequest_ && !disposed_) PerformLayout();
}

void dfControl::AnchorLayoutState::RequestLayout() {
  if (disposed_) return;
  if (suspendLayoutCount_ <= 0) {
    PerformLayout();
  } else {
    MarkPending();
  }
}

void dfControl::AnchorLayoutState::MarkPending() {
  pendingLayoutRequest_ = true;
  if (dfControl* owner = owner_.get()) owner->joinLateUpdatePass();
}

// Turns the recorded margins back into a size and position for the parent's present size. Without
// a parent transform the request is kept for later; the other early returns leave the pending flag
// as it was.
void dfControl::AnchorLayoutState::PerformLayout() {
  if (anchor_ == dfAnchorFlags::None) return;
  dfControl* owner = owner_.get();
  if (owner == nullptr || owner->transform()->parent() == nullptr) {
    MarkPending();
    return;
  }
  if (!hasMargins_ || performingLayout_ || suspendLayoutCount_ > 0) return;
  if (!owner->gameObject()->activeSelf() || !HasParentSize()) return;
  performingLayout_ = true;
  // Cleared before any handler can run, so a request marked pending during the pass survives it.
  pendingLayoutRequest_ = false;
  // The owner's size and position handlers may destroy it, and this state with it.
  const dfLivenessGuard guard(owner);
  // The flag lives in this state, so it is written only if the owner survived. Declared after the
  // guard, this object is destroyed first and can still ask it.
  struct Clear {
    bool& flag;
    const dfLivenessGuard& guard;
    ~Clear() {
      if (guard) flag = false;
    }
  } clear{performingLayout_, guard};
  const Vector2 parent = GetParentSize();
  const Vector2 size = owner->size_;
  if (Has(dfAnchorFlags::Proportional)) {
    LayoutProportional(parent.x, parent.y, size.x, size.y);
  } else {
    LayoutAbsolute(parent.x, parent.y, size.x, size.y);
  }
}

// Works each axis out as two edges. For W 300, w 50, left 20 and right 130: Right alone keeps the
// width and gives x = 170 - 50 = 120; Left with Right stretches from 20 to 170, a width of 150. A
// centre flag overrides both side flags.
void dfControl::AnchorLayoutState::LayoutAbsolute(float W, float H, float w, float h) {
  dfControl* owner = owner_.get();
  const dfAnchorMargins& m = margins_;
  float x = m.left;
  float right = 0.0f;
  if (Has(dfAnchorFlags::CenterHorizontal)) {
    // Both edges are rounded, so centring also makes the size whole: w 50.4 in W 300 gives edges
    // 125 and 175, a width of 50.
    x = static_cast<float>(Mathf::RoundToInt((W - w) * 0.5f));
    right = static_cast<float>(Mathf::RoundToInt(w + x));
  } else if (Has(dfAnchorFlags::Right)) {
    right = W - m.right;
    x = Has(dfAnchorFlags::Left) ? m.left : right - w;
  } else {
    right = w + x;
  }
  float y = m.top;
  float bottom = 0.0f;
  if (Has(dfAnchorFlags::CenterVertical)) {
    y = static_cast<float>(Mathf::RoundToInt((H - h) * 0.5f));
    bottom = static_cast<float>(Mathf::RoundToInt(h + y));
  } else if (Has(dfAnchorFlags::Bottom)) {
    bottom = H - m.bottom;
    y = Has(dfAnchorFlags::Top) ? m.top : bottom - h;
  } else {
    bottom = h + y;
  }
  const dfLivenessGuard guard(owner);
  // Margins wider than a shrunken parent would give a negative size, so it stops at zero. Size
  // goes before position because ApplyRelativePosition computes the pivot offset from the current
  // size.
  owner->set_Size(Vector2(std::max(0.0f, right - x), std::max(0.0f, bottom - y)));
  if (!guard) return;
  owner->ApplyRelativePosition(Vector3(x, y, 0.0f));
}

// Scales the recorded fractions by the parent's size: left 0.1 and right 0.35 in W 400 give x 40
// and width 100. Unlike in LayoutAbsolute, side flags win over centre flags, and an axis with no
// flag keeps its present position and size.
void dfControl::AnchorLayoutState::LayoutProportional(float W, float H, float w, float h) {
  dfControl* owner = owner_.get();
  const dfAnchorMargins& m = margins_;
  const Vector3 pos = owner->ComputeRelativePosition();
  float x = pos.x;
  if (Has(dfAnchorFlags::Left)) {
    x = W * m.left;
    if (Has(dfAnchorFlags::Right)) w = W * (m.right - m.left);
  } else if (Has(dfAnchorFlags::Right)) {
    x = W * m.right - w;
  } else if (Has(dfAnchorFlags::CenterHorizontal)) {
    x = (W - w) * 0.5f;
  }
  float y = pos.y;
  if (Has(dfAnchorFlags::Top)) {
    y = H * m.top;
    if (Has(dfAnchorFlags::Bottom)) h = H * (m.bottom - m.top);
  } else if (Has(dfAnchorFlags::Bottom)) {
    y = H * m.bottom - h;
  } else if (Has(dfAnchorFlags::CenterVertical)) {
    y = (H - h) * 0.5f;
  }
  const dfLivenessGuard guard(owner);
  owner->set_Size(Vector2(w, h));
  if (!guard) return;
  owner->ApplyRelativePosition(Vector3(x, y, pos.z));
  if (!guard) return;
  // Scaled fractions can land between pixels, so pixel-perfect mode snaps the result; children are
  // left to their own layout.
  if (dfGUIManager* manager = owner->GetManager(); manager != nullptr && manager->get_PixelPerfectMode()) {
    owner->MakePixelPerfect(false);
  }
}

void dfControl::AnchorLayoutState::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  owner_.reset();
}

std::string dfControl::AnchorLayoutState::ToString() const {
  const dfControl* owner = owner_.get();
  if (owner == nullptr) return "dfAnchorLayout (no owner)";
  const dfControl* parent = owner->parent_.get();
  const std::string parentName = parent != nullptr ? parent->gameObject()->name() : "(no parent)";
  return parentName + "." + owner->gameObject()->name() + ": " + std::to_string(margins_.left) + ", " +
         std::to_string(margins_.top) + ", " + std::to_string(margins_.right) + ", " + std::to_string(margins_.bottom);
}

// [control side] --------------------------------------------------------------------------

void dfControl::EnsureLayout() {
  if (layoutState_) {
    layoutState_->Attach(this);
  } else {
    const dfAnchorFlags anchor = anchor_ == dfAnchorFlags::None ? static_cast<dfAnchorFlags>(kDefaultAnchor) : anchor_;
    layoutState_ = std::make_unique<AnchorLayoutState>(anchor, this);
    anchor_ = anchor;
  }
  // Recurses so that the whole subtree has layout state before a caller relies on it.
  for (dfControl* child : *controls_) child->EnsureLayout();
}

// Records margins anew after a move or resize. Unforced calls are dropped while a layout runs or
// is suspended, so a layout's own changes do not overwrite the margins it works from.
void dfControl::resetLayout(bool recursive, bool force) {
  if (isDisposing_) return;
  if (!force && (isPerformingLayout_ || (layoutState_ && (layoutState_->performingLayout_ ||
                                                          layoutState_->suspendLayoutCount_ >= 1)))) {
    return;
  }
  if (!layoutState_) {
    // The constructor records the margins itself, so no separate Reset follows on this path.
    layoutState_ = std::make_unique<AnchorLayoutState>(anchor_, this);
  } else {
    layoutState_->Attach(this);
    layoutState_->Reset(true);
  }
  if (recursive) {
    const int count = controls_->Count();
    // Bounded by both the starting count and the live one: children added meanwhile are not
    // visited, and a list that shrinks is not overrun.
    for (int i = 0; i < count && i < controls_->Count(); ++i) (*controls_)[i]->resetLayout();
  }
}

void dfControl::PerformLayout() {
  if (isDisposing_ || isDestroying_ || isPerformingLayout_) return;
  // Blocks re-entry from handlers and makes unforced resetLayout calls return for the duration.
  isPerformingLayout_ = true;
  // Handlers of the size and position changes may destroy this control.
  const dfLivenessGuard guard(this);
  struct Clear {
    bool& flag;
    const dfLivenessGuard& guard;
    ~Clear() {
      if (guard) flag = false;
    }
  } clear{isPerformingLayout_, guard};
  EnsureLayout();
  if (!layoutState_->disposed_) {
    if (layoutState_->suspendLayoutCount_ <= 0) {
      layoutState_->PerformLayout();
    } else {
      layoutState_->pendingLayoutRequest_ = true;
      joinLateUpdatePass();
    }
  }
  if (guard) Invalidate();
}

// Suspensions are counted per control through the subtree, so each call needs its own
// ResumeLayout.
void dfControl::SuspendLayout() {
  EnsureLayout();
  layoutState_->SuspendLayout();
  for (dfControl* child : *controls_) child->SuspendLayout();
}

void dfControl::ResumeLayout() {
  EnsureLayout();
  // The layouts it lets run raise size and position events, whose handlers may destroy
  // this control (a destroyed child leaves the list itself).
  const dfLivenessGuard guard(this);
  // The parent goes first, so children resume against its updated size.
  layoutState_->ResumeLayout();
  for (int i = 0; guard && i < controls_->Count(); ++i) (*controls_)[i]->ResumeLayout();
}

bool dfControl::get_IsLayoutSuspended() const {
  return isPerformingLayout_ || (layoutState_ && layoutState_->suspendLayoutCount_ > 0);
}

bool dfControl::get_IsPerformingLayout() const {
  return isPerformingLayout_ || (layoutState_ && layoutState_->performingLayout_);
}

// Gives the upper-left corner in pixels: the local position marks the pivot, which the pivot
// offset then shifts to the corner.
Vector3 dfControl::get_Position() {
  const float p = PixelsToUnits();
  return transform()->localPosition() / p + dfPivotPointExtensions::TransformToUpperLeft(pivot_, size_);
}

// Returns the offset from the parent's upper-left corner in pixels, with y growing downwards. The
// result is cached against the control's version, so a change that does not advance the version
// would leave a stale value here.
Vector3 dfControl::ComputeRelativePosition() {
  if (cachedRelativePositionVersion_ == version_) return cachedRelativePosition_;
  engine::Transform* t = transform();
  engine::Transform* P = t->parent();
  if (P == nullptr) return Vector3(0.0f, 0.0f, 0.0f);
  cachedRelativePositionVersion_ = version_;
  Vector3 result;
  if (dfControl* parent = parent_.get()) {
    const float p = PixelsToUnits();
    const Vector3 a = P->InverseTransformPoint(P->position() / p) +
                      dfPivotPointExtensions::TransformToUpperLeft(parent->pivot_, parent->size_);
    const Vector3 b =
        P->InverseTransformPoint(t->position() / p) + dfPivotPointExtensions::TransformToUpperLeft(pivot_, size_);
    const Vector3 d = b - a;
    // Local y points up and relative y down: a difference of (20, -30) becomes (20, 30).
    result = Vector3(d.x, -d.y, d.z);
  } else {
    dfGUIManager* manager = GetManager();
    if (manager == nullptr) {
      engine::Debug::LogError(kNoManagerMessage);
      // Drops the version mark set above, so the failure is not cached and the next call tries
      // again.
      cachedRelativePositionVersion_ = -1;
      return Vector3(0.0f, 0.0f, 0.0f);
    }
    const float p = PixelsToUnits();
    const Vector3 d = t->position() + dfPivotPointExtensions::TransformToUpperLeft(pivot_, size_) * p;
    const engine::Plane* planes = manager->GetGuiClippingPlanes();
    // Planes 0 and 3 run through the GUI's top-left corner facing right and down, so the distances
    // to them are x and y. A top-level result is rounded to whole pixels: 12.4 becomes 12.
    result = Vector3(static_cast<float>(Mathf::RoundToInt(planes[0].GetDistanceToPoint(d) / p)),
                     static_cast<float>(Mathf::RoundToInt(planes[3].GetDistanceToPoint(d) / p)), 0.0f);
  }
  cachedRelativePosition_ = result;
  return result;
}

// The inverse of ComputeRelativePosition. An unchanged place returns early, which also avoids
// raising a position event for nothing.
void dfControl::ApplyRelativePosition(const Vector3& value) {
  engine::Transform* t = transform();
  if (t->parent() == nullptr) {
    engine::Debug::LogError(kNoParentTransformMessage);
    return;
  }
  if ((value - ComputeRelativePosition()).magnitude() <= Mathf::Epsilon) return;
  if (dfControl* parent = parent_.get()) {
    // Flips y back, then goes from the upper-left corners to the pivots of control and parent,
    // since the transforms sit at the pivots.
    const Vector3 local = (Vector3(value.x, -value.y, value.z) + dfPivotPointExtensions::UpperLeftToTransform(pivot_, size_) -
                           dfPivotPointExtensions::UpperLeftToTransform(parent->pivot_, parent->size_)) *
                          PixelsToUnits();
    if ((local - t->localPosition()).sqrMagnitude() < Mathf::Epsilon) return;
    t->set_localPosition(local);
    cachedPosition_ = local;
  } else {
    dfGUIManager* manager = GetManager();
    if (manager == nullptr) {
      engine::Debug::LogError(kNoManagerMessage);
      return;
    }
    const float p = PixelsToUnits();
    const Vector3 corner = manager->GetGuiCorners()[0];
    // A top-level control is placed in world space, from the GUI's top-left corner along the
    // manager's own axes, so a rotated manager works too.
    const Vector3 target = corner + manager->transform()->TransformDirection(Vector3(value.x, -value.y, value.z) * p) +
                           dfPivotPointExtensions::UpperLeftToTransform(pivot_, size_) * p;
    if (Vector3::Distance(target, t->position()) <= Mathf::Epsilon) return;
    t->set_position(target);
    cachedPosition_ = t->localPosition();
  }
  OnPositionChanged();
}

// Takes a value in the space of get_Position, where y is not flipped. It compares against the
// cached position, so that cache must follow every write to the transform.
void dfControl::MoveToPixelPosition(const Vector3& value) {
  const Vector3 local = (value + dfPivotPointExtensions::UpperLeftToTransform(pivot_, size_)) * PixelsToUnits();
  if (Vector3::Distance(local, cachedPosition_) <= Mathf::Epsilon) return;
  transform()->set_localPosition(local);
  cachedPosition_ = local;
  OnPositionChanged();
}

// Writes size and position directly, without set_Size or OnPositionChanged, so snapping records no
// new margins here.
void dfControl::MakePixelPerfect(bool recursive) {
  size_ = dfVectorExtensions::RoundToInt(size_);
  touchShape();
  const float p = PixelsToUnits();
  engine::Transform* t = transform();
  // Snaps the pivot in world space: with 0.01 units per pixel, 1.234 is 123.4 pixels and becomes
  // 1.23.
  t->set_position(dfVectorExtensions::RoundToInt(t->position() / p) * p);
  cachedPosition_ = t->localPosition();
  if (recursive) {
    for (dfControl* child : *controls_) child->MakePixelPerfect(true);
  }
  Invalidate();
}

void dfControl::OnResolutionChanged(Vector2 previous, Vector2 current) {
  updateControlHierarchy(false);
  cachedPixelSize_ = 0.0f;
  touchShape();
  engine::Transform* t = transform();
  // Keeps the pixel offset across the change of height: 0.5 units at height 720 is 180 pixels,
  // which at height 1080 is 0.333 units.
  const Vector3 local = t->localPosition() / (2.0f / previous.y) * (2.0f / current.y);
  t->set_localPosition(local);
  cachedPosition_ = local;
  EnsureLayout();
  const dfLivenessGuard guard(this);
  // Controls with only side flags are not laid out here; the manager's screen-size handling calls
  // PerformLayout on every surviving control afterwards.
  if ((static_cast<int>(anchor_) & kLayoutPassMask) != 0) PerformLayout();
  if (!guard) return;
  updateCollider();
  Signal(kResolutionChangedMessage, engine::Value(this), engine::Value(previous), engine::Value(current));
  if (guard) Invalidate();
}
