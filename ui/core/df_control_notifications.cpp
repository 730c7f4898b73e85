// dfControl: what every property change refreshes (render data, collider, layout, focus)
// before it raises its event; several walk down to the children. After every raise and
// every child's notification the control checks that it still lives (a handler may have
// destroyed it or its GUI object) and stops there when it does not.
#include "engine/transform.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_render_group.h"

namespace {
constexpr int kCentreMask = 192;  // CenterHorizontal | CenterVertical
constexpr const char* kControlAddedMessage = "OnControlAdded";
constexpr const char* kControlRemovedMessage = "OnControlRemoved";
constexpr const char* kControlShownMessage = "OnControlShown";
constexpr const char* kControlHiddenMessage = "OnControlHidden";
}  // namespace

void dfControl::OnControlAdded(dfControl* child) {
  const dfLivenessGuard guard(this);
  Invalidate();
  ControlAdded.Invoke(this, child);
  if (!guard) return;
  Signal(kControlAddedMessage, engine::Value(this), engine::Value(child));
}

void dfControl::OnControlRemoved(dfControl* child) {
  const dfLivenessGuard guard(this);
  Invalidate();
  ControlRemoved.Invoke(this, child);
  if (!guard) return;
  Signal(kControlRemovedMessage, engine::Value(this), engine::Value(child));
}

void dfControl::OnPositionChanged() {
  // A move keeps the geometry; only the transform matrix is refreshed at the next render.
  UpdateVersion();
  if (dfGUIManager* manager = GetManager()) manager->Invalidate();
  dfRenderGroup::InvalidateGroupForControl(this);
  cachedPosition_ = transform()->localPosition();
  resetLayout();
  const engine::Vector3 position = get_Position();
  PositionChanged.Invoke(this, engine::Vector2(position.x, position.y));
}

void dfControl::OnSizeChanged() {
  updateCollider();
  Invalidate();
  resetLayout();
  EnsureLayout();
  // Centring moves the control: a position handler may destroy it.
  const dfLivenessGuard guard(this);
  if ((static_cast<int>(anchor_) & kCentreMask) != 0) PerformLayout();
  if (!guard) return;
  SizeChanged.Invoke(this, size_);
  for (int i = 0; guard && i < controls_->Count(); ++i) (*controls_)[i]->PerformLayout();
}

void dfControl::OnPivotChanged() {
  Invalidate();
  EnsureLayout();
  const dfLivenessGuard guard(this);
  if ((static_cast<int>(anchor_) & kCentreMask) != 0) {
    resetLayout();
    PerformLayout();
  }
  if (!guard) return;
  PivotChanged.Invoke(this, pivot_);
}

void dfControl::OnAnchorChanged() {
  resetLayout();
  const dfLivenessGuard guard(this);
  if ((static_cast<int>(anchor_) & kCentreMask) != 0) PerformLayout();
  if (!guard) return;
  AnchorChanged.Invoke(this, anchor_);
  if (!guard) return;
  Invalidate();
}

void dfControl::OnOpacityChanged() {
  Invalidate();
  const dfLivenessGuard guard(this);
  OpacityChanged.Invoke(this, get_Opacity());
  for (int i = 0; guard && i < controls_->Count(); ++i) (*controls_)[i]->OnOpacityChanged();
}

void dfControl::OnColorChanged() {
  Invalidate();
  const dfLivenessGuard guard(this);
  ColorChanged.Invoke(this, color_);
  for (int i = 0; guard && i < controls_->Count(); ++i) (*controls_)[i]->OnColorChanged();
}

void dfControl::OnZOrderChanged() {
  const dfLivenessGuard guard(this);
  ZOrderChanged.Invoke(this, zindex_);
  if (!guard) return;
  Invalidate();
}

void dfControl::OnTabIndexChanged() {
  Invalidate();
  TabIndexChanged.Invoke(this, tabIndex_);
}

void dfControl::OnIsVisibleChanged() {
  updateCollider();
  const bool visible = get_IsVisible();
  // Each control tests only itself: a hidden parent's focused child clears the focus in
  // its own notification, one step down the walk.
  const dfLivenessGuard guard(this);
  if (get_HasFocus() && !visible) dfGUIManager::SetFocus(nullptr);
  if (!guard) return;
  Signal(Messages::IsVisibleChanged, engine::Value(this), engine::Value(visible));
  if (!guard) return;
  IsVisibleChanged.Invoke(this, visible);
  for (int i = 0; guard && i < controls_->Count(); ++i) (*controls_)[i]->OnIsVisibleChanged();
  if (!guard) return;
  if (visible) {
    ControlShown.Invoke(this, true);
    if (!guard) return;
    Signal(kControlShownMessage, engine::Value(this), engine::Value(true));
  } else {
    ControlHidden.Invoke(this, true);
    if (!guard) return;
    Signal(kControlHiddenMessage, engine::Value(this), engine::Value(false));
  }
  if (!guard) return;
  Invalidate();
  if (visible) CheckAutoFocus();
}

void dfControl::OnIsEnabledChanged() {
  if (isDisposing_) return;
  const bool isEnabled = get_IsEnabled() && enabled();
  updateCollider();
  const dfLivenessGuard guard(this);
  if (dfGUIManager::ContainsFocus(this) && !isEnabled) dfGUIManager::SetFocus(nullptr);
  if (!guard) return;
  Invalidate();
  Signal(Messages::IsEnabledChanged, engine::Value(this), engine::Value(isEnabled));
  if (!guard) return;
  IsEnabledChanged.Invoke(this, isEnabled);
  for (int i = 0; guard && i < controls_->Count(); ++i) (*controls_)[i]->OnIsEnabledChanged();
  if (!guard) return;
  CheckAutoFocus();
}
