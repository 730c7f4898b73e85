#pragma once
// What the tab strip and the tab container keep alike: the atlas and background sprite
// they draw, the padding their children are laid out in, and the selected index, with
// how a new selection walks the children and is announced. Each control lays out and
// looks after its own children; this holds no control of its own.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"
#include "ui/core/df_event_handlers.h"
#include "ui/core/df_liveness_guard.h"

class dfTabbedParts {
 public:
  // Sent up the object hierarchy after every change of the selection.
  static constexpr std::string_view kSelectedIndexChangedMessage = "OnSelectedIndexChanged";

  const std::string& get_BackgroundSprite() const { return backgroundSprite_; }
  int get_SelectedIndex() const { return selectedIndex_; }

 protected:
  dfTabbedParts() = default;
  dfTabbedParts(const dfTabbedParts&) = default;
  dfTabbedParts& operator=(const dfTabbedParts&) = default;
  ~dfTabbedParts() = default;

  // Own atlas, else the GUI manager's default atlas (taken on first use and kept).
  dfAtlas* AtlasOf(dfControl& self);
  void StoreAtlas(dfControl& self, dfAtlas* value);
  void StoreBackgroundSprite(dfControl& self, std::string value);
  // Negative sides become 0; false when the padding stays as it was.
  bool StorePadding(engine::RectOffset value);
  // The background sprite over the whole control, in its colour (disabled colour when
  // disabled).
  void RenderBackground(dfControl& self, dfRenderData& renderData);

  // Clamps `index` to the children (past the end: the last; negative or no children:
  // -1) and stores it, then hands each child its place and whether it is the selected
  // one. False when the index was already selected or `self` did not outlive a child's
  // handling: the caller stops there.
  template <class ForEachChild>
  bool Select(dfControl& self, int index, ForEachChild&& apply) {
    dfList<dfControl*>& children = self.get_Controls();
    const int selected = std::max(std::min(index, children.Count() - 1), -1);
    if (selected == selectedIndex_) return false;
    selectedIndex_ = selected;
    const dfLivenessGuard guard(&self);
    for (int i = 0; i < children.Count(); ++i) {
      apply(children[i], i == selected);
      if (!guard) return false;
    }
    return true;
  }

  // The new index up the object hierarchy, then `event` while `self` lives.
  void AnnounceSelection(dfControl& self, dfPropertyChangedEvent<int>& event, int index);

  engine::Ref<dfAtlas> atlas_;
  std::string backgroundSprite_;
  engine::RectOffset padding_{};
  int selectedIndex_ = 0;
};
