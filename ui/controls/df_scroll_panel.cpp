/*
 * Scrolls content by moving the child controls, with scrollPosition_ holding the current offset in
 * pixels. Dragging, the wheel, arrow keys, momentum, scrollbars and BringIntoView all go through
 * set_ScrollPosition, which clamps the target, shifts the children by the difference and updates
 * the scrollbars. PerformFlowLayout places children in rows or columns, and ResetContent brings
 * the content back to its padding corner or lays it out again. The scrolling_ flag and layout
 * suspension keep these moves from starting another layout. Event handlers may destroy the panel,
 * so a liveness guard is tested before members are used after many of the calls that can run them.
 */
#include "ui/controls/df_scroll_panel.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input/key_code.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "ui/controls/df_layout_suspension.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/render_options.h"

// Finds the outermost tile position in the given direction and the item index that would follow
// it. Tiles with indices 4, 5, 6 at 0, 20, 40 give index 7 and position 40 forwards, or index 3
// and position 0 backwards. Tiles must not be empty, and the index is not limited here: going
// backwards from item 0 gives -1.
void dfScrollPanel::VirtualListStateBase::GetNewLimits(bool vertical, bool forward, int& index, float& position) const {
  auto axisPosition = [vertical](IScrollPanelTile* tile) {
    const engine::Vector3 p = tile->GetControl()->get_RelativePosition();
    return vertical ? p.y : p.x;
  };
  index = Tiles.front()->get_ItemIndex();
  position = axisPosition(Tiles.front());
  for (IScrollPanelTile* tile : Tiles) {
    const float p = axisPosition(tile);
    if (forward) {
      position = std::max(position, p);
      index = std::max(index, tile->get_ItemIndex());
    } else {
      position = std::min(position, p);
      index = std::min(index, tile->get_ItemIndex());
    }
  }
  index += forward ? 1 : -1;
}

namespace {

// Negative sides are raised to 0.
engine::RectOffset Normalized(engine::RectOffset value) {
  value.left = std::max(0, value.left);
  value.right = std::max(0, value.right);
  value.top = std::max(0, value.top);
  value.bottom = std::max(0, value.bottom);
  return value;
}

engine::Vector2 RoundVector(engine::Vector2 v) {
  return {static_cast<float>(engine::Mathf::RoundToInt(v.x)), static_cast<float>(engine::Mathf::RoundToInt(v.y))};
}

// Position and size are rounded separately, so the far edges are sums of two rounded numbers.
engine::Rect RoundRect(float x, float y, float w, float h) {
  return {static_cast<float>(engine::Mathf::RoundToInt(x)), static_cast<float>(engine::Mathf::RoundToInt(y)),
          static_cast<float>(engine::Mathf::RoundToInt(w)), static_cast<float>(engine::Mathf::RoundToInt(h))};
}

// Starting value for minimum searches, and negated for maximum searches, so that the first child
// measured replaces it.
constexpr float kFloatMax = std::numeric_limits<float>::max();
// Scrolled to the far end: the setter's clamp turns this into the largest position.
constexpr float kFarEnd = 2147483648.0f;

}  // namespace

// [appearance] -------------------------------------------------------------------------

dfAtlas* dfScrollPanel::get_Atlas() { return dfSprite::AtlasOrDefault(*this, atlas_); }

void dfScrollPanel::set_Atlas(dfAtlas* value) { dfSprite::StoreAtlas(*this, atlas_, value); }

void dfScrollPanel::set_BackgroundSprite(std::string value) {
  if (value == backgroundSprite_) return;
  backgroundSprite_ = std::move(value);
  Invalidate();
}

void dfScrollPanel::set_BackgroundColor(engine::Color32 value) {
  if (value == backgroundColor_) return;
  backgroundColor_ = value;
  Invalidate();
}

// [layout and scrolling] ---------------------------------------------------------------

void dfScrollPanel::set_ContentPadding(engine::RectOffset value) {
  // Raising negative sides before the comparison means that -5 given to a padding of 0 counts as
  // no change.
  value = Normalized(value);
  if (value == contentPadding_) return;
  contentPadding_ = value;
  if (autoReset_ || autoLayout_) ResetContent();
}

void dfScrollPanel::set_FlowPadding(engine::RectOffset value) {
  value = Normalized(value);
  if (value == flowPadding_) return;
  flowPadding_ = value;
  ResetContent();
}

void dfScrollPanel::set_FlowDirection(LayoutDirection value) {
  if (value == flowDirection_) return;
  flowDirection_ = value;
  ResetContent();
}

void dfScrollPanel::set_WrapFlow(bool value) {
  if (value == wrapFlow_) return;
  wrapFlow_ = value;
  ResetContent();
}

void dfScrollPanel::set_AutoLayout(bool value) {
  if (value == autoLayout_) return;
  autoLayout_ = value;
  // Switching the layout off without auto reset leaves the children where the last layout put
  // them.
  if (autoReset_ || value) ResetContent();
}

void dfScrollPanel::set_AutoReset(bool value) {
  if (value == autoReset_) return;
  autoReset_ = value;
  ResetContent();
}

void dfScrollPanel::set_HorzScrollbar(dfScrollbar* value) {
  // Passes the current range and position to the bar. The listener that brings the bar's value
  // back is added in InitializeOnce.
  horzScrollbar_ = value;
  SyncScrollbars();
}

void dfScrollPanel::set_VertScrollbar(dfScrollbar* value) {
  vertScrollbar_ = value;
  SyncScrollbars();
}

void dfScrollPanel::set_UseScrollMomentum(bool value) {
  useScrollMomentum_ = value;
  // Cleared in both cases, so no leftover speed starts moving the content when momentum is
  // switched on.
  momentum_ = engine::Vector2();
}

engine::Vector2 dfScrollPanel::CalculateViewSize() {
  const engine::RectOffset& pad = contentPadding_;
  return engine::Vector2(get_Width() - static_cast<float>(pad.horizontal()),
                         get_Height() - static_cast<float>(pad.vertical()));
}

// Returns the extent of the children without the content padding, and no less than the view when
// the panel is hidden or empty. With no padding and a view of 100, children from 0 to 300 give
// 300; scrolled by 50 they lie from -50 to 250, and 250 + 50 is 300 again.
engine::Vector2 dfScrollPanel::CalculateContentSize() {
  const engine::RectOffset& pad = contentPadding_;
  const engine::Vector2 view(static_cast<float>(engine::Mathf::RoundToInt(get_Width()) - pad.horizontal()),
                             static_cast<float>(engine::Mathf::RoundToInt(get_Height()) - pad.vertical()));
  dfList<dfControl*>& children = get_Controls();
  if (!get_IsVisible() || children.Count() == 0) return view;
  // Out of play every child counts, so the editor sees the whole content.
  const bool playing = engine::Application::isPlaying();
  engine::Vector2 lo(kFloatMax, kFloatMax);
  engine::Vector2 hi(-kFloatMax, -kFloatMax);
  for (dfControl* child : children) {
    if (playing && !child->get_IsVisible()) continue;
    const engine::Vector3 rel = child->get_RelativePosition();
    const engine::Vector2 p(std::ceil(rel.x), std::ceil(rel.y));
    const engine::Vector2 size(std::ceil(child->get_Width()), std::ceil(child->get_Height()));
    lo = engine::Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
    hi = engine::Vector2(std::max(hi.x, p.x + size.x), std::max(hi.y, p.y + size.y));
  }
  // A gap between the padding corner and the first child is counted at both ends: with no padding,
  // children from 10 to 310 give a lead of 10 and a size of 320.
  const engine::Vector2 lead(std::max(0.0f, lo.x - static_cast<float>(pad.left)),
                             std::max(0.0f, lo.y - static_cast<float>(pad.top)));
  // Children are measured where they are scrolled to, so the result does not depend on
  // the scroll position.
  return engine::Vector2(std::max(hi.x + lead.x, view.x) - lo.x + lead.x,
                         std::max(hi.y + lead.y, view.y) - lo.y + lead.y);
}

// Clamps to 0 up to content minus view, rounds to whole pixels and moves the children by what is
// left. With content 500 and view 200 the limit is 300, which is where the far-end constant lands.
// Listeners are told even when the position stays the same.
void dfScrollPanel::set_ScrollPosition(engine::Vector2 value) {
  const engine::Vector2 view = CalculateViewSize();
  const engine::Vector2 content = CalculateContentSize();
  const engine::Vector2 limit = content - view;
  engine::Vector2 target(std::min(limit.x, value.x), std::min(limit.y, value.y));
  // The lower bound is applied last, so content smaller than the view, whose limit is negative,
  // stays at 0.
  target = RoundVector(engine::Vector2(std::max(0.0f, target.x), std::max(0.0f, target.y)));
  const engine::Vector2 delta = target - scrollPosition_;
  if (delta.sqrMagnitude() > engine::Mathf::Epsilon) {
    // Stored before the children and scrollbars are touched: a scrollbar reporting this same value
    // back then finds no difference, which ends the loop between panel and bar.
    scrollPosition_ = target;
    OffsetChildren(delta);
    SyncScrollbars();
  }
  OnScrollPositionChanged();
}

void dfScrollPanel::OnScrollPositionChanged() {
  const dfLivenessGuard guard(this);
  Invalidate();
  const engine::Value args[] = {engine::Value(this), engine::Value(scrollPosition_)};
  SignalHierarchy(kScrollPositionMessage, args);
  // A receiver of the message may have destroyed the panel, and the event is one of its members.
  if (!guard) return;
  ScrollPositionChanged.Invoke(this, scrollPosition_);
}

void dfScrollPanel::ScrollToTop() {
  momentum_ = engine::Vector2();
  set_ScrollPosition(engine::Vector2(scrollPosition_.x, 0.0f));
}

void dfScrollPanel::ScrollToBottom() {
  momentum_ = engine::Vector2();
  set_ScrollPosition(engine::Vector2(scrollPosition_.x, kFarEnd));
}

void dfScrollPanel::ScrollToLeft() {
  momentum_ = engine::Vector2();
  set_ScrollPosition(engine::Vector2(0.0f, scrollPosition_.y));
}

void dfScrollPanel::ScrollToRight() {
  momentum_ = engine::Vector2();
  set_ScrollPosition(engine::Vector2(kFarEnd, scrollPosition_.y));
}

void dfScrollPanel::OffsetChildren(engine::Vector2 delta) {
  // The destructor clears the flag even if a child's handler throws. Left set, it would make
  // OnChildChanged ignore later changes.
  struct Flag {
    bool& value;
    explicit Flag(bool& v) : value(v) { value = true; }
    ~Flag() { value = false; }
  } moving(scrolling_);
  dfList<dfControl*>& children = get_Controls();
  for (int i = 0; i < children.Count(); ++i) {
    dfControl* child = children[i];
    const engine::Vector3 p = child->get_Position();
    // A positive delta scrolls towards the right and bottom, so children move left and up. The y
    // of Position grows upwards, hence the plus: scrolling down by 30 raises a child's y by 30.
    child->set_Position(engine::Vector3(std::round(p.x - delta.x), std::round(p.y + delta.y), std::round(p.z)));
  }
}

// The maximum is the whole content and the scroll size is the view, so at the far end they meet:
// position 300 plus view 200 equals content 500. Range and scroll size go in before the value, so
// a bar that limits its value works with the new numbers.
void dfScrollPanel::SyncScrollbars() {
  const engine::Vector2 content = CalculateContentSize();
  const engine::Vector2 view = CalculateViewSize();
  if (dfScrollbar* bar = horzScrollbar_.get()) {
    bar->set_MinValue(0.0f);
    bar->set_MaxValue(content.x);
    bar->set_ScrollSize(view.x);
    bar->set_Value(std::max(0.0f, scrollPosition_.x));
  }
  if (dfScrollbar* bar = vertScrollbar_.get()) {
    bar->set_MinValue(0.0f);
    bar->set_MaxValue(content.y);
    bar->set_ScrollSize(view.y);
    bar->set_Value(std::max(0.0f, scrollPosition_.y));
  }
}

void dfScrollPanel::OnHorzScrollbarValueChanged(dfControl* /*sender*/, float value) {
  set_ScrollPosition(engine::Vector2(value, scrollPosition_.y));
}

void dfScrollPanel::OnVertScrollbarValueChanged(dfControl* /*sender*/, float value) {
  set_ScrollPosition(engine::Vector2(scrollPosition_.x, value));
}

// Places the children one after another from the padding corner, less the scroll position, so a
// scrolled panel stays scrolled. Suspending the layout keeps the position changes made here from
// re-entering through OnChildChanged.
void dfScrollPanel::PerformFlowLayout() {
  const dfLayoutSuspension suspended(*this);
  const engine::RectOffset& cp = contentPadding_;
  const engine::RectOffset& fp = flowPadding_;
  const bool vertical = IsVerticalFlow();
  const float x0 = static_cast<float>(cp.left + fp.left) - scrollPosition_.x;
  const float y0 = static_cast<float>(cp.top + fp.top) - scrollPosition_.y;
  float x = x0;
  float y = y0;
  float rowHeight = 0.0f;
  float columnWidth = 0.0f;
  dfList<dfControl*>& children = get_Controls();
  for (int i = 0; i < children.Count(); ++i) {
    dfControl* child = children[i];
    if (!child->get_IsVisibleSelf() || !child->enabled() || !child->gameObject()->activeSelf()) continue;
    // Scrollbars may themselves be children of the panel; they keep their own place and take no
    // room in the flow.
    if (child == horzScrollbar_.get() || child == vertScrollbar_.get()) continue;
    const float w = child->get_Width();
    const float h = child->get_Height();
    // In a horizontal flow 200 wide with children of 80 and 10 of flow padding, x runs 0, 90, 180;
    // the third child would end at 260, so it starts a new row. Ending exactly at the edge wraps
    // too. A first child that is too large adds a row height of 0 and so stays at the start.
    if (wrapFlow_) {
      // Only the vertical test counts the flow padding.
      if (vertical && y + h + static_cast<float>(fp.vertical()) >= get_Height() - static_cast<float>(cp.bottom)) {
        x += columnWidth;
        columnWidth = 0.0f;
        y = y0;
      } else if (!vertical && x + w >= get_Width() - static_cast<float>(cp.right)) {
        x = x0;
        y += rowHeight;
        rowHeight = 0.0f;
      }
    }
    child->set_RelativePosition(engine::Vector3(x, y, 0.0f));
    // Measured after the wrap test, so a child that starts a new row or column counts towards that
    // one and not the previous one.
    columnWidth = std::max(w + static_cast<float>(fp.horizontal()), columnWidth);
    rowHeight = std::max(h + static_cast<float>(fp.vertical()), rowHeight);
    if (vertical) {
      y += h + static_cast<float>(fp.vertical());
    } else {
      x += w + static_cast<float>(fp.horizontal());
    }
  }
  SyncScrollbars();
}

void dfScrollPanel::ResetContent() {
  const dfLayoutSuspension suspended(*this);
  if (autoLayout_) {
    const engine::Vector2 remembered = scrollPosition_;
    // The layout runs unscrolled, so the wrap tests compare with the panel's real edges. Restoring
    // the remembered position afterwards clamps it to the new content size, which may be smaller.
    set_ScrollPosition(engine::Vector2());
    PerformFlowLayout();
    set_ScrollPosition(remembered);
  } else {
    // Moves all children together so that the smallest position meets the padding corner. With a
    // minimum of (-20, 5) and padding of 10, the shift is (-30, -5) and the minimum becomes (10,
    // 10).
    const engine::Vector2 m = GetMinChildPosition();
    const engine::Vector3 shift(m.x - static_cast<float>(contentPadding_.left),
                                m.y - static_cast<float>(contentPadding_.top), 0.0f);
    dfList<dfControl*>& children = get_Controls();
    for (int i = 0; i < children.Count(); ++i) {
      dfControl* child = children[i];
      child->set_RelativePosition(child->get_RelativePosition() - shift);
    }
    // Written directly because the children have already been moved; the setter would shift them a
    // second time.
    scrollPosition_ = engine::Vector2();
  }
  Invalidate();
  SyncScrollbars();
}

// Smallest relative position, rounded down, among enabled and active children, hidden ones
// included. It contains the scroll offset, and both axes are the largest float if no child counts.
engine::Vector2 dfScrollPanel::GetMinChildPosition() {
  engine::Vector2 lo(kFloatMax, kFloatMax);
  dfList<dfControl*>& children = get_Controls();
  for (int i = 0; i < children.Count(); ++i) {
    dfControl* child = children[i];
    if (!child->enabled() || !child->gameObject()->activeSelf()) continue;
    const engine::Vector3 p = child->get_RelativePosition();
    lo = engine::Vector2(std::min(lo.x, std::floor(p.x)), std::min(lo.y, std::floor(p.y)));
  }
  return lo;
}

void dfScrollPanel::SizeToContent() {
  dfList<dfControl*>& children = get_Controls();
  if (children.Count() == 0) return;
  engine::Vector2 hi;
  for (int i = 0; i < children.Count(); ++i) {
    dfControl* child = children[i];
    const engine::Vector3 p = child->get_RelativePosition();
    hi = engine::Vector2(std::max(hi.x, p.x + child->get_Width()), std::max(hi.y, p.y + child->get_Height()));
  }
  // Child positions already include the left and top padding, so just the other two sides are
  // added: a child of 100 by 50 at (10, 10) with padding 10 gives 120 by 70.
  set_Size(hi + engine::Vector2(static_cast<float>(contentPadding_.right), static_cast<float>(contentPadding_.bottom)));
}

void dfScrollPanel::CenterChildren() {
  dfList<dfControl*>& children = get_Controls();
  if (children.Count() == 0) return;
  engine::Vector2 lo(kFloatMax, kFloatMax);
  engine::Vector2 hi(-kFloatMax, -kFloatMax);
  for (int i = 0; i < children.Count(); ++i) {
    dfControl* child = children[i];
    const engine::Vector3 p = child->get_RelativePosition();
    lo = engine::Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
    hi = engine::Vector2(std::max(hi.x, p.x + child->get_Width()), std::max(hi.y, p.y + child->get_Height()));
  }
  // The children move as one group and keep their arrangement. In a panel 200 wide, a group from
  // 20 to 80 is 60 wide, the offset is 70 and the child at 20 goes to 70. A group larger than the
  // panel gets a negative offset and sticks out equally on both sides.
  const engine::Vector2 offset = (get_Size() - (hi - lo)) * 0.5f;
  for (int i = 0; i < children.Count(); ++i) {
    dfControl* child = children[i];
    const engine::Vector3 p = child->get_RelativePosition();
    child->set_RelativePosition(engine::Vector3(p.x - lo.x + offset.x, p.y - lo.y + offset.y, 0.0f));
  }
}

void dfScrollPanel::ClearChildren() {
  virtualState_.reset();
  std::vector<dfControl*> children;
  // The pointers are copied first because removing a control changes the list being walked.
  for (dfControl* child : get_Controls()) children.push_back(child);
  for (dfControl* child : children) {
    RemoveControl(child);
    engine::Object::Destroy(child->gameObject());
  }
  set_ScrollPosition(engine::Vector2());
}

// Scrolls by what is needed to show a control at any depth below the panel. Momentum stops even if
// the control is already in view or does not belong to the panel.
void dfScrollPanel::BringIntoView(dfControl* control) {
  momentum_ = engine::Vector2();
  const engine::RectOffset& p = contentPadding_;
  const engine::Vector2 s = scrollPosition_;
  const engine::Rect view = RoundRect(s.x + static_cast<float>(p.left), s.y + static_cast<float>(p.top),
                                      get_Width() - static_cast<float>(p.horizontal()),
                                      get_Height() - static_cast<float>(p.vertical()));
  engine::Vector3 pos = control->get_RelativePosition();
  const engine::Vector2 size = control->get_Size();
  dfControl* step = control;
  // Adds up relative positions until step is a direct child, which gives the position within the
  // panel. Reaching null means the control is not inside this panel.
  while (step != nullptr && step->get_Parent() != this) {
    step = step->get_Parent();
    if (step != nullptr) pos += step->get_RelativePosition();
  }
  if (step == nullptr) return;
  // Adding the scroll position turns panel coordinates into content coordinates, the same ones the
  // view rectangle uses.
  const engine::Rect r = RoundRect(pos.x + s.x, pos.y + s.y, size.x, size.y);
  if (r.xMin() >= view.xMin() && r.xMax() <= view.xMax() && r.yMin() >= view.yMin() && r.yMax() <= view.yMax()) {
    return;
  }
  float x = s.x;
  if (r.xMin() < view.xMin()) {
    x = r.xMin() - static_cast<float>(p.left);
  } else if (r.xMax() > view.xMax()) {
    x = r.xMax() - std::max(get_Width(), size.x) + static_cast<float>(p.horizontal());
  }
  float y = s.y;
  if (r.yMin() < view.yMin()) {
    y = r.yMin() - static_cast<float>(p.top);
  } else if (r.yMax() > view.yMax()) {
    // With height 200, padding 10 above and below and no scroll, a control from 250 to 280 gives
    // 280 - 200 + 20 = 100, which puts its lower edge at 180 in the panel. For a control taller
    // than the panel its own height is used, so that without padding its top edge is aligned.
    y = r.yMax() - std::max(get_Height(), size.y) + static_cast<float>(p.vertical());
  }
  set_ScrollPosition(engine::Vector2(x, y));
  momentum_ = engine::Vector2();
}

// [input] ------------------------------------------------------------------------------

bool dfScrollPanel::get_CanFocus() const {
  if (get_IsEnabled() && get_IsVisible()) return true;
  return dfControl::get_CanFocus();
}

float dfScrollPanel::StepOf(const engine::Ref<dfScrollbar>& scrollbar, float fallback) {
  return scrollbar ? scrollbar->get_IncrementAmount() : fallback;
}

void dfScrollPanel::OnMouseDown(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfControl::OnMouseDown(args);
  if (!guard) return;
  // A press stops coasting content. The recorded position is what OnMouseMove measures its drag
  // threshold from.
  momentum_ = engine::Vector2();
  touchStartPosition_ = args->Position;
  isMouseDown_ = get_IsInteractive();
}

void dfScrollPanel::OnMouseEnter(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfControl::OnMouseEnter(args);
  if (!guard) return;
  // A touch may slide in without having been pressed on this panel, so the threshold starts where
  // it entered.
  touchStartPosition_ = args->Position;
}

void dfScrollPanel::OnDragStart(dfDragEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfControl::OnDragStart(args);
  if (!guard) return;
  momentum_ = engine::Vector2();
  // A child that takes the drag keeps the panel still.
  if (args->Used) isMouseDown_ = false;
}

void dfScrollPanel::OnMouseUp(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfControl::OnMouseUp(args);
  if (!guard) return;
  isMouseDown_ = false;
}

void dfScrollPanel::OnMouseMove(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  const bool touch = dynamic_cast<dfTouchEventArgs*>(args) != nullptr;
  // Distance is measured from the starting point and not from the last move, so small jitter of up
  // to 5 pixels leaves the content still and unused for other handlers.
  if ((touch || isMouseDown_) && !args->Used &&
      (args->Position - touchStartPosition_).magnitude() > 5.0f) {
    dfGUIManager* manager = GetManager();
    engine::Camera* camera = manager != nullptr ? manager->get_RenderCamera() : nullptr;
    if (camera != nullptr) {
      // The content follows the finger; the move delta's y points up, the scroll's down.
      const engine::Vector2 move(-args->MoveDelta.x, args->MoveDelta.y);
      const engine::Vector2 screen = manager->GetScreenSize();
      // Converts camera pixels to GUI pixels: a move of 10 on a camera 1000 wide with a GUI screen
      // 2000 wide scrolls by 20.
      const engine::Vector2 gui(screen.x * (move.x / static_cast<float>(camera->pixelWidth())),
                                screen.y * (move.y / static_cast<float>(camera->pixelHeight())));
      set_ScrollPosition(scrollPosition_ + gui);
      if (!guard) return;
      // Averages the old speed with the new move, so one uneven move does not decide the coasting
      // speed: two moves of 10 from rest give 5 and then 7.5.
      momentum_ = (momentum_ + gui) * 0.5f;
      args->Use();
    }
  }
  dfControl::OnMouseMove(args);
}

void dfScrollPanel::OnMouseWheel(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  if (!args->Used) {
    const bool vertical = wheelAxis_ == LayoutDirection::Vertical;
    // The scrollbar of the wheel's axis supplies the step; without one the panel's own wheel step
    // applies. A positive wheel delta scrolls back towards the start.
    const float step = StepOf(vertical ? vertScrollbar_ : horzScrollbar_, static_cast<float>(wheelStep_));
    const float amount = step * args->WheelDelta;
    // The base handler runs also when a scroll handler throws.
    struct Base {
      dfScrollPanel* panel;
      dfMouseEventArgs* args;
      const dfLivenessGuard& guard;
      ~Base() {
        // Runs on leaving the block, after the event is marked used and the message sent. This
        // object is declared after the guard, so it is destroyed first and can still read it.
        if (guard) panel->dfControl::OnMouseWheel(args);
      }
    } base{this, args, guard};
    if (vertical) {
      set_ScrollPosition(engine::Vector2(scrollPosition_.x, scrollPosition_.y - amount));
      momentum_ = engine::Vector2(0.0f, -amount);
    } else {
      set_ScrollPosition(engine::Vector2(scrollPosition_.x - amount, scrollPosition_.y));
      momentum_ = engine::Vector2(-amount, 0.0f);
    }
    if (!guard) return;
    args->Use();
    const engine::Value values[] = {engine::Value(this), engine::Value::Lend(args)};
    Signal(kMouseWheelMessage, std::span<const engine::Value>(values));
    return;
  }
  dfControl::OnMouseWheel(args);
}

void dfScrollPanel::OnKeyDown(dfKeyEventArgs* args) {
  if (!keyboardScrolling_ || args->Used) {
    dfControl::OnKeyDown(args);
    return;
  }
  // Without a scrollbar an arrow key moves the content by one pixel.
  const float h = StepOf(horzScrollbar_, 1.0f);
  const float v = StepOf(vertScrollbar_, 1.0f);
  engine::Vector2 offset;
  switch (static_cast<engine::KeyCode>(args->KeyCode)) {
    case engine::KeyCode::LeftArrow: offset = engine::Vector2(-h, 0.0f); break;
    case engine::KeyCode::RightArrow: offset = engine::Vector2(h, 0.0f); break;
    case engine::KeyCode::UpArrow: offset = engine::Vector2(0.0f, -v); break;
    case engine::KeyCode::DownArrow: offset = engine::Vector2(0.0f, v); break;
    default:
      dfControl::OnKeyDown(args);
      return;
  }
  const dfLivenessGuard guard(this);
  set_ScrollPosition(scrollPosition_ + offset);
  if (!guard) return;
  // Marked used before the base handler runs, so that it sees an arrow key as already handled.
  args->Use();
  dfControl::OnKeyDown(args);
}

void dfScrollPanel::OnGotFocus(dfFocusEventArgs* args) {
  const dfLivenessGuard guard(this);
  // Focus on a control within the panel scrolls to it; BringIntoView ignores a source that lies
  // elsewhere.
  if (args->Source != this && args->Source != nullptr) BringIntoView(args->Source);
  if (!guard) return;
  dfControl::OnGotFocus(args);
}

// [render and lifecycle] ---------------------------------------------------------------

const std::array<engine::Plane, 4>& dfScrollPanel::GetClippingPlanes() {
  // The four planes face inwards from the edges of the padded area. Top left lies on both the left
  // and the top plane, so three corners are enough. The result is kept in a member, and the next
  // call overwrites what an earlier returned reference shows.
  const std::array<engine::Vector3, 4> corners = GetCorners();
  engine::Transform* t = transform();
  const engine::Vector3 right = t->TransformDirection(engine::Vector3::right);
  const engine::Vector3 left = t->TransformDirection(engine::Vector3::left);
  const engine::Vector3 up = t->TransformDirection(engine::Vector3::up);
  const engine::Vector3 down = t->TransformDirection(engine::Vector3::down);
  const float u = PixelsToUnits();
  const engine::RectOffset& p = contentPadding_;
  const engine::Vector3 topLeft =
      corners[0] + right * (static_cast<float>(p.left) * u) + down * (static_cast<float>(p.top) * u);
  const engine::Vector3 topRight =
      corners[1] + left * (static_cast<float>(p.right) * u) + down * (static_cast<float>(p.top) * u);
  const engine::Vector3 bottomLeft =
      corners[2] + right * (static_cast<float>(p.left) * u) + up * (static_cast<float>(p.bottom) * u);
  clipPlanes_ = {engine::Plane(right, topLeft), engine::Plane(left, topRight), engine::Plane(up, bottomLeft),
                 engine::Plane(down, topLeft)};
  return clipPlanes_;
}

void dfScrollPanel::OnRebuildRenderData() {
  dfSlicedSprite::renderBackground(*this, *renderData_, get_Atlas(), backgroundSprite_, backgroundColor_);
}

void dfScrollPanel::OnControlAdded(dfControl* child) {
  // The helper's result is tested first, so autoLayout_ is not read from a panel that was
  // destroyed while the child was being added.
  if (ChildLinks::Added(this, child) && autoLayout_) PerformFlowLayout();
}

void dfScrollPanel::OnControlRemoved(dfControl* child) {
  if (!ChildLinks::Removed(this, child)) return;
  if (autoLayout_) {
    PerformFlowLayout();
  } else {
    SyncScrollbars();
  }
}

void dfScrollPanel::OnChildChanged() {
  // Skips changes the panel causes itself. Otherwise moving children while scrolling would start a
  // layout for a half-moved list.
  if (scrolling_ || get_IsLayoutSuspended()) return;
  if (autoLayout_) PerformFlowLayout();
  SyncScrollbars();
  Invalidate();
}

void dfScrollPanel::OnSizeChanged() {
  const dfLivenessGuard guard(this);
  dfControl::OnSizeChanged();
  if (!guard) return;
  if (autoReset_ || autoLayout_) {
    ResetContent();
    return;
  }
  // Pulls the content back to the padding corner without changing the scroll position.
  const engine::Vector2 m = GetMinChildPosition();
  const engine::Vector2 corner(static_cast<float>(contentPadding_.left), static_cast<float>(contentPadding_.top));
  // Closes a gap before the content and leaves scrolled content, whose minimum is below the
  // corner, alone. With a minimum y of 40 and top padding of 10, children move up by 30.
  if (m.x > corner.x || m.y > corner.y) {
    OffsetChildren(engine::Vector2(std::max(0.0f, m.x - corner.x), std::max(0.0f, m.y - corner.y)));
  }
  SyncScrollbars();
}

void dfScrollPanel::OnIsVisibleChanged() {
  const dfLivenessGuard guard(this);
  dfControl::OnIsVisibleChanged();
  if (!guard) return;
  // While the panel is hidden its content size is reported as the view size, so layout and
  // scrollbar range have to be worked out again once it shows.
  if (get_IsVisible() && (autoReset_ || autoLayout_)) {
    ResetContent();
    SyncScrollbars();
  }
}

void dfScrollPanel::OnResolutionChanged(engine::Vector2 previous, engine::Vector2 current) {
  dfControl::OnResolutionChanged(previous, current);
  // The reset waits for LateUpdate, and there until the panel is visible.
  resetNeeded_ = autoLayout_ || autoReset_;
}

void dfScrollPanel::OnEnable() {
  dfControl::OnEnable();
  // A panel without a size takes half the camera's pixels, such as 960 by 540 for 1920 by 1080.
  if (get_Size() == engine::Vector2(0.0f, 0.0f)) {
    if (engine::Camera* camera = GetCamera()) {
      const dfLayoutSuspension suspended(*this);
      set_Size(engine::Vector2(static_cast<float>(camera->pixelWidth() / 2), static_cast<float>(camera->pixelHeight() / 2)));
    }
  }
  if (autoLayout_) PerformFlowLayout();
  SyncScrollbars();
}

void dfScrollPanel::Update() {
  dfControl::Update();
  // Coasting waits while the button is held and ends once the speed is 0.25 or less. At a frame
  // time of 0.02 the speed is multiplied by 0.93, so 10 becomes 9.3 for the next frame.
  if (useScrollMomentum_ && !isMouseDown_ && momentum_.magnitude() > 0.25f) {
    const dfLivenessGuard guard(this);
    set_ScrollPosition(scrollPosition_ + momentum_);
    if (!guard) return;
    momentum_ = momentum_ * (0.95f - engine::Time::deltaTime());
  }
  if (get_IsControlInvalidated() && autoLayout_ && get_IsVisible()) {
    PerformFlowLayout();
    SyncScrollbars();
  }
}

void dfScrollPanel::LateUpdate() {
  dfControl::LateUpdate();
  InitializeOnce();
  if (resetNeeded_ && get_IsVisible()) {
    // Cleared before the reset, so that a request raised while it runs is kept for the next frame.
    resetNeeded_ = false;
    if (autoReset_ || autoLayout_) ResetContent();
  }
}

void dfScrollPanel::InitializeOnce() {
  if (initialized_) return;
  // Set before the work starts, so a nested call returns at once.
  initialized_ = true;
  if (engine::Application::isPlaying()) {
    if (dfScrollbar* bar = horzScrollbar_.get()) {
      bar->ValueChanged.AddListener(this, &dfScrollPanel::OnHorzScrollbarValueChanged);
      // Remembers which bar was subscribed, since the scrollbar property can be changed later and
      // OnDestroy must unsubscribe from this one.
      subscribedHorz_ = bar;
    }
    if (dfScrollbar* bar = vertScrollbar_.get()) {
      bar->ValueChanged.AddListener(this, &dfScrollPanel::OnVertScrollbarValueChanged);
      subscribedVert_ = bar;
    }
  }
  if (resetNeeded_ || autoLayout_ || autoReset_) ResetContent();
  Invalidate();
  set_ScrollPosition(engine::Vector2());
  SyncScrollbars();
}

void dfScrollPanel::OnDestroy() {
  // Removing the listeners first keeps a surviving scrollbar from calling into a destroyed panel.
  if (dfScrollbar* bar = subscribedHorz_.get()) {
    bar->ValueChanged.RemoveListener(this, &dfScrollPanel::OnHorzScrollbarValueChanged);
  }
  if (dfScrollbar* bar = subscribedVert_.get()) {
    bar->ValueChanged.RemoveListener(this, &dfScrollPanel::OnVertScrollbarValueChanged);
  }
  subscribedHorz_ = nullptr;
  subscribedVert_ = nullptr;
  horzScrollbar_ = nullptr;
  vertScrollbar_ = nullptr;
  dfControl::OnDestroy();
}

void dfScrollPanel::set_VirtualScrolling(bool value) {
  virtualScrolling_ = value;
  // Switching off also drops the template, so it has to be set again after switching back on.
  if (!value) tileTemplate_.reset();
}

void dfScrollPanel::set_VirtualTileTemplate(dfControl* value) {
  // A template given while virtual scrolling is off is not kept; the mode must be switched on
  // first.
  tileTemplate_ = virtualScrolling_ ? value : nullptr;
}

// Returns the first component that implements the tile interface, or null if there is no object or
// no such component.
IScrollPanelTile* dfScrollPanel::FindTile(engine::GameObject* object) {
  if (object == nullptr) return nullptr;
  for (std::size_t i = 0; i < object->componentCount(); ++i) {
    if (auto* tile = dynamic_cast<IScrollPanelTile*>(object->GetComponentAt(i))) return tile;
  }
  return nullptr;
}

IScrollPanelTile* dfScrollPanel::CreateVirtualTile(const engine::RectOffset& padding) {
  // A template must be set before this is called, as it is used without a null test.
  dfControl* templ = tileTemplate_.get();
  engine::GameObject* copy = engine::Object::Instantiate(*templ->gameObject(), transform());
  IScrollPanelTile* tile = FindTile(copy);
  if (tile == nullptr) throw std::bad_cast();
  dfControl* control = tile->GetControl();
  AddChild(control);
  if (autoFitVirtualTiles_) {
    // Tiles are fitted across the scrolling direction: in a vertically scrolled panel 300 wide
    // with padding of 5 on each side, a tile becomes 290 wide and keeps its height.
    if (get_IsWheelVertical()) {
      control->set_Width(get_Width() - static_cast<float>(padding.left + padding.right));
    } else {
      control->set_Height(get_Height() - static_cast<float>(padding.top + padding.bottom));
    }
  }
  control->set_RelativePosition(engine::Vector3(static_cast<float>(padding.left), static_cast<float>(padding.top), 0.0f));
  return tile;
}
