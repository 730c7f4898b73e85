/*
 * Places a panel's children one after another with a moving cursor and starts a new line when the
 * next child would pass the limit. The setters, the panel's size event and the children's size and
 * z-order events lead to PerformLayout, which reads the current fields and runs at once. OnEnable
 * finds the panel and listens to its size, and OnDisable undoes both. Listeners on a child are
 * added and removed by the two reflected message receivers.
 */
#include "ui/controls/controls/df_flow_layout_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/vector3.h"
#include "engine/reflection.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/core/df_rect_offset_extensions.h"

// The panel's messages reach these methods by name, so renaming one means changing its string here
// as well.
ENGINE_REFLECT(dfFlowLayoutPanel, engine::Behaviour) {
  r.Method("OnControlAdded", &dfFlowLayoutPanel::OnControlAdded);
  r.Method("OnControlRemoved", &dfFlowLayoutPanel::OnControlRemoved);
}

namespace {
constexpr const char* kNoPanel = "dfFlowLayoutPanel needs a dfPanel on its object; disabled on ";
}  // namespace

void dfFlowLayoutPanel::set_Direction(LayoutDirection value) {
  if (value == direction_) return;
  direction_ = value;
  PerformLayout();
}

void dfFlowLayoutPanel::set_ItemSpacing(engine::Vector2 value) {
  // Clamping comes before the comparison: with (0, 3) stored, a request for (-5, 3) becomes (0, 3)
  // and causes no layout.
  value = engine::Vector2(std::max(0.0f, value.x), std::max(0.0f, value.y));
  if (value == itemSpacing_) return;
  itemSpacing_ = value;
  PerformLayout();
}

void dfFlowLayoutPanel::set_BorderPadding(const engine::RectOffset& value) {
  // ConstrainPadding edits its argument in place, so it works on a copy of the caller's value.
  engine::RectOffset constrained = value;
  dfRectOffsetExtensions::ConstrainPadding(constrained);
  if (constrained == borderPadding_) return;
  borderPadding_ = constrained;
  PerformLayout();
}

void dfFlowLayoutPanel::set_HideClippedControls(bool value) {
  if (value == hideClippedControls_) return;
  hideClippedControls_ = value;
  PerformLayout();
}

void dfFlowLayoutPanel::set_MaxLayoutSize(int value) {
  if (value == maxLayoutSize_) return;
  maxLayoutSize_ = value;
  PerformLayout();
}

bool dfFlowLayoutPanel::isExcluded(const dfControl* control) const {
  // Compares identity. The caller has already skipped null children, so an emptied reference in
  // the list excludes nothing.
  return std::any_of(excludedControls_.begin(), excludedControls_.end(),
                     [control](const engine::Ref<dfControl>& excluded) { return excluded.get() == control; });
}

void dfFlowLayoutPanel::PerformLayout() {
  // A setter can get here before OnEnable has run or after OnDisable has cleared panel_, so the
  // panel is looked up again when needed.
  if (!panel_) panel_ = GetComponent<dfPanel>();
  dfPanel* panel = panel_.get();
  if (panel == nullptr) return;
  const engine::RectOffset& pad = borderPadding_;
  engine::Vector3 pos(static_cast<float>(pad.left), static_cast<float>(pad.top), 0.0f);
  int line = 0;
  const bool horizontal = direction_ == LayoutDirection::Horizontal;
  const engine::Vector2 size = panel->get_Size();
  float widthLimit = size.x - static_cast<float>(pad.right);
  float heightLimit = size.y - static_cast<float>(pad.bottom);
  // The limit is a coordinate, and the cursor starts at the padding: with left padding 10 and a
  // limit of 200, a row has 190 units for its children.
  if (maxLayoutSize_ > 0) (horizontal ? widthLimit : heightLimit) = static_cast<float>(maxLayoutSize_);
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();

  dfList<dfControl*>& children = panel->get_Controls();
  // A child's visibility handlers may change the list: walk a copy of it.
  std::vector<engine::Ref<dfControl>> order(children.begin(), children.end());
  for (std::size_t i = 0; i < order.size(); ++i) {
    dfControl* child = order[i].get();
    if (child == nullptr || !child->enabled() || !child->gameObject()->activeSelf() || isExcluded(child)) continue;
    const engine::Vector2 childSize = child->get_Size();
    if (i > 0) {
      if (horizontal) {
        pos.x += itemSpacing_.x;
        // With a limit of 100, spacing 5 and children 45 wide, the first sits at 0 and the second
        // at 50, ending at 95. The third would end at 145, so it goes back to the left padding,
        // one line further down.
        if (pos.x + childSize.x > widthLimit + kTiny) {
          pos.x = static_cast<float>(pad.left);
          pos.y += static_cast<float>(line);
          line = 0;
        }
      } else {
        pos.y += itemSpacing_.y;
        if (pos.y + childSize.y > heightLimit + kTiny) {
          pos.x += static_cast<float>(line);
          pos.y = static_cast<float>(pad.top);
          line = 0;
        }
      }
    }
    child->set_RelativePosition(pos);
    if (horizontal) {
      pos.x += childSize.x;
      // Keeps the thickest child of the current line plus spacing, rounded up: heights 20 and 30
      // with spacing 5 move the next row down by 35.
      line = std::max(line, static_cast<int>(std::ceil(childSize.y + itemSpacing_.y)));
    } else {
      pos.y += childSize.y;
      line = std::max(line, static_cast<int>(std::ceil(childSize.x + itemSpacing_.x)));
    }
    // Must follow the positioning, because canShowControl reads the new position. With hiding off
    // it returns true, so a child that is laid out is also made visible.
    child->set_IsVisible(canShowControl(child));
  }
}

bool dfFlowLayoutPanel::canShowControl(dfControl* child) {
  if (!hideClippedControls_) return true;
  dfPanel* panel = panel_.get();
  const engine::Vector3 at = child->get_RelativePosition();
  const engine::Vector2 size = child->get_Size();
  // Touching the edge counts as clipped: in a panel 100 wide without padding, a child at 60 that
  // is 40 wide is hidden. The panel's own size decides here, even when maxLayoutSize_ sets the
  // wrap.
  if (at.x + size.x >= panel->get_Width() - static_cast<float>(borderPadding_.right)) return false;
  return at.y + size.y < panel->get_Height() - static_cast<float>(borderPadding_.bottom);
}

void dfFlowLayoutPanel::onPanelSizeChanged(dfControl*, engine::Vector2) { PerformLayout(); }
void dfFlowLayoutPanel::onChildZOrderChanged(dfControl*, int) { PerformLayout(); }
void dfFlowLayoutPanel::onChildSizeChanged(dfControl*, engine::Vector2) { PerformLayout(); }

void dfFlowLayoutPanel::OnControlAdded(dfControl* /*container*/, dfControl* child) {
  if (child == nullptr) return;
  child->ZOrderChanged.AddListener(this, &dfFlowLayoutPanel::onChildZOrderChanged);
  child->SizeChanged.AddListener(this, &dfFlowLayoutPanel::onChildSizeChanged);
  PerformLayout();
}

void dfFlowLayoutPanel::OnControlRemoved(dfControl* /*container*/, dfControl* child) {
  if (child != nullptr) {
    child->ZOrderChanged.RemoveListener(this, &dfFlowLayoutPanel::onChildZOrderChanged);
    child->SizeChanged.RemoveListener(this, &dfFlowLayoutPanel::onChildSizeChanged);
  }
  PerformLayout();
}

void dfFlowLayoutPanel::OnEnable() {
  panel_ = GetComponent<dfPanel>();
  if (!panel_) {
    engine::Debug::LogError(std::string(kNoPanel) + gameObject()->name());
    set_enabled(false);
    return;
  }
  panel_->SizeChanged.AddListener(this, &dfFlowLayoutPanel::onPanelSizeChanged);
}

void dfFlowLayoutPanel::OnDisable() {
  // panel_ is empty if OnEnable found no panel and switched the component off, hence the test.
  if (dfPanel* panel = panel_.get()) panel->SizeChanged.RemoveListener(this, &dfFlowLayoutPanel::onPanelSizeChanged);
  panel_.reset();
}
