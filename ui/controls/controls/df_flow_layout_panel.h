#pragma once
// dfFlowLayoutPanel: a panel add-on on the panel's own object that arranges the panel's
// children in rows (horizontal) or columns (vertical), wrapping at the panel's edge or
// at MaxLayoutSize, and optionally hiding children that reach the panel's far edges. It
// lays out again after every property change, panel resize, and child added, removed,
// resized or reordered: nothing is deferred.
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/core/df_control.h"

class dfPanel;

class dfFlowLayoutPanel : public engine::Behaviour {
 public:
  enum class LayoutDirection : int { Horizontal = 0, Vertical = 1 };

  LayoutDirection get_Direction() const { return direction_; }
  void set_Direction(LayoutDirection value);
  engine::Vector2 get_ItemSpacing() const { return itemSpacing_; }
  // Negative components become 0.
  void set_ItemSpacing(engine::Vector2 value);
  const engine::RectOffset& get_BorderPadding() const { return borderPadding_; }
  void set_BorderPadding(const engine::RectOffset& value);
  bool get_HideClippedControls() const { return hideClippedControls_; }
  void set_HideClippedControls(bool value);
  // Above 0: the row (column) length to wrap at instead of the panel's size.
  int get_MaxLayoutSize() const { return maxLayoutSize_; }
  void set_MaxLayoutSize(int value);
  // Children the layout leaves alone; edited by the caller.
  std::vector<engine::Ref<dfControl>>& get_ExcludedControls() { return excludedControls_; }

  void PerformLayout();

  // Receivers of the panel's control-added and control-removed messages.
  void OnControlAdded(dfControl* container, dfControl* child);
  void OnControlRemoved(dfControl* container, dfControl* child);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void onPanelSizeChanged(dfControl* control, engine::Vector2 size);
  void onChildZOrderChanged(dfControl* control, int zOrder);
  void onChildSizeChanged(dfControl* control, engine::Vector2 size);
  bool isExcluded(const dfControl* control) const;
  bool canShowControl(dfControl* child);

  engine::RectOffset borderPadding_{};
  engine::Vector2 itemSpacing_{};
  LayoutDirection direction_ = LayoutDirection::Horizontal;
  bool hideClippedControls_ = false;
  int maxLayoutSize_ = 0;
  std::vector<engine::Ref<dfControl>> excludedControls_;
  engine::Ref<dfPanel> panel_;
};
