#pragma once
// dfScrollPanel: a panel whose children scroll inside it. This holds what scrolling and
// the virtualized list need: the scroll position (which moves the children), the content
// size, the scrollbars kept in step, and the virtualized list, which shows a long list
// with a few reused tiles copied from a template.
#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/event.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/controls/df_scrollbar.h"
#include "ui/core/df_control.h"
#include "ui/core/i_scroll_panel_tile.h"

class dfScrollPanel : public dfControl {
 public:
  enum class LayoutDirection : int { Horizontal = 0, Vertical = 1 };

  static constexpr const char* kScrollPositionMessage = "OnScrollPositionChanged";
  static constexpr const char* kMissingTileComponentMessage = "dfScrollPanel: the tile template has no IScrollPanelTile component";
  static constexpr const char* kVirtualScrollingOffMessage = "dfScrollPanel: virtual scrolling is off for ";
  static constexpr const char* kMissingTemplateMessage = "dfScrollPanel: no tile template for ";

  // What a virtualized list keeps between calls, whatever its item type.
  class VirtualListStateBase {
   public:
    virtual ~VirtualListStateBase() = default;
    std::vector<IScrollPanelTile*> Tiles;
    engine::RectOffset Padding{};
    engine::Vector2 LastScrollPosition{};
    IScrollPanelTile* FirstTile = nullptr;
    IScrollPanelTile* LastTile = nullptr;
    bool IsInitialized = false;
    // The largest (forward) or smallest tile index and axis position, index stepped by
    // one. Needs at least one tile.
    void GetNewLimits(bool vertical, bool forward, int& index, float& position) const;
  };
  template <class T>
  class VirtualListState : public VirtualListStateBase {
   public:
    explicit VirtualListState(std::vector<T> list) : BackingList(std::move(list)) {}
    // The panel's own copy of the items.
    std::vector<T> BackingList;
  };

  // [layout and scrolling] -------------------------------------------------------------

  engine::RectOffset& get_FlowPadding() { return flowPadding_; }
  void set_FlowPadding(const engine::RectOffset& value);
  LayoutDirection get_FlowDirection() const { return flowDirection_; }
  void set_FlowDirection(LayoutDirection value) { flowDirection_ = value; }
  bool get_IsWheelVertical() const { return flowDirection_ == LayoutDirection::Vertical; }
  bool get_AutoLayout() const { return autoLayout_; }
  void set_AutoLayout(bool value) { autoLayout_ = value; }
  bool get_AutoReset() const { return autoReset_; }
  void set_AutoReset(bool value) { autoReset_ = value; }
  bool get_AutoFitVirtualTiles() const { return autoFitVirtualTiles_; }
  void set_AutoFitVirtualTiles(bool value) { autoFitVirtualTiles_ = value; }
  dfScrollbar* get_HorzScrollbar() const { return horzScrollbar_.get(); }
  void set_HorzScrollbar(dfScrollbar* value);
  dfScrollbar* get_VertScrollbar() const { return vertScrollbar_.get(); }
  void set_VertScrollbar(dfScrollbar* value);

  // How far the content is scrolled (x right, y down), clamped to the content and
  // rounded to whole pixels. Moves the children.
  engine::Vector2 get_ScrollPosition() const { return scrollPosition_; }
  void set_ScrollPosition(engine::Vector2 value);
  engine::Vector2 CalculateViewSize();
  engine::Vector2 CalculateContentSize();
  void SyncScrollbars();

  dfPropertyChangedEvent<engine::Vector2> ScrollPositionChanged;

  // [virtualized list] -----------------------------------------------------------------

  bool get_VirtualScrolling() const { return virtualScrolling_; }
  void set_VirtualScrolling(bool value);
  dfControl* get_VirtualTileTemplate() const { return virtualScrolling_ ? tileTemplate_.get() : nullptr; }
  void set_VirtualTileTemplate(dfControl* value);

  template <class T>
  void Virtualize(const std::vector<T>& list) {
    Virtualize(list, 0);
  }
  // Turns virtual scrolling on with `tileTemplate` (whose object carries the tile
  // component) and shows the list from its start.
  template <class T>
  void Virtualize(const std::vector<T>& list, dfControl* tileTemplate);
  template <class T>
  void Virtualize(const std::vector<T>& list, int startIndex);
  template <class T>
  void OnVirtualScroll(dfControl* sender, engine::Vector2 position);

  // The stored state when it is for T, else null.
  template <class T>
  VirtualListState<T>* GetVirtualListState() const {
    return dynamic_cast<VirtualListState<T>*>(virtualState_.get());
  }
  // Forgets the virtual list (its tiles stay as children).
  void ResetVirtualList() { virtualState_.reset(); }
  IScrollPanelTile* CreateVirtualTile(const engine::RectOffset& padding);

 private:
  void OffsetChildren(engine::Vector2 delta);
  static IScrollPanelTile* FindTile(engine::GameObject* object);
  float Axis(engine::Vector2 v) const { return get_IsWheelVertical() ? v.y : v.x; }
  void ShowItem(IScrollPanelTile* tile, int index, const std::any& item) {
    tile->set_ItemIndex(index);
    tile->SetData(item);
  }

  engine::RectOffset flowPadding_{};
  LayoutDirection flowDirection_ = LayoutDirection::Horizontal;
  bool autoLayout_ = false;
  bool autoReset_ = true;
  bool autoFitVirtualTiles_ = true;
  engine::Ref<dfScrollbar> horzScrollbar_;
  engine::Ref<dfScrollbar> vertScrollbar_;
  engine::Vector2 scrollPosition_{};
  bool virtualScrolling_ = false;
  engine::Ref<dfControl> tileTemplate_;
  std::unique_ptr<VirtualListStateBase> virtualState_;
};

// ---------------------------------------------------------------------------------------
// Virtualized list.

template <class T>
void dfScrollPanel::Virtualize(const std::vector<T>& list, dfControl* tileTemplate) {
  if (FindTile(tileTemplate->gameObject()) == nullptr) {
    engine::Debug::LogError(kMissingTileComponentMessage);
    return;
  }
  set_VirtualScrolling(true);
  set_VirtualTileTemplate(tileTemplate);
  Virtualize(list, 0);
}

template <class T>
void dfScrollPanel::Virtualize(const std::vector<T>& list, int startIndex) {
  if (!virtualScrolling_) {
    engine::Debug::LogError(std::string(kVirtualScrollingOffMessage) + gameObject()->name());
    return;
  }
  if (!tileTemplate_) {
    engine::Debug::LogError(std::string(kMissingTemplateMessage) + gameObject()->name());
    return;
  }
  VirtualListState<T>* state = GetVirtualListState<T>();
  if (state == nullptr) {
    virtualState_ = std::make_unique<VirtualListState<T>>(list);
    state = GetVirtualListState<T>();
  }
  const engine::RectOffset& flow = get_FlowPadding();
  const engine::RectOffset padding(flow.left, flow.right, flow.top, flow.bottom);
  state->Padding = padding;
  const bool vertical = get_IsWheelVertical();
  const float spacing = static_cast<float>(vertical ? padding.top + padding.bottom : padding.left + padding.right);
  const float start = static_cast<float>(vertical ? padding.top : padding.left);
  const float view = vertical ? get_Height() : get_Width();
  set_AutoLayout(false);
  set_AutoReset(false);

  if (state->FirstTile == nullptr) state->FirstTile = CreateVirtualTile(padding);
  dfControl* first = state->FirstTile->GetControl();
  const float tileSize = vertical ? first->get_Height() : first->get_Width();
  const float step = tileSize + spacing;
  // The first tile is an invisible marker of where the list starts.
  first->set_IsEnabled(false);
  first->set_Opacity(0.0f);

  dfScrollbar* scrollbar = vertScrollbar_ ? vertScrollbar_.get() : horzScrollbar_.get();
  int firstIndex = startIndex;
  const int count = static_cast<int>(list.size());
  if (scrollbar != nullptr) {
    if (state->LastTile == nullptr) state->LastTile = CreateVirtualTile(padding);
    dfControl* last = state->LastTile->GetControl();
    const engine::Vector3 firstPos = first->get_RelativePosition();
    const float end = Axis(engine::Vector2(firstPos.x, firstPos.y)) + step * static_cast<float>(count - 1) + start;
    last->set_RelativePosition(vertical ? engine::Vector3(firstPos.x, end, 0.0f) : engine::Vector3(end, firstPos.y, 0.0f));
    // The two invisible tiles make the content reach from the first to the last item.
    last->set_IsEnabled(first->get_IsEnabled());
    last->set_Opacity(first->get_Opacity());
    if (firstIndex == 0) {
      const float max = scrollbar->get_MaxValue();
      firstIndex = max != 0.0f ? engine::Mathf::RoundToInt(scrollbar->get_Value() / max * static_cast<float>(count - 1)) : 0;
    }
    scrollbar->set_Value(step * static_cast<float>(firstIndex));
  }

  const int n = engine::Mathf::RoundToInt(view / step);
  const int tileCount = view / step < static_cast<float>(n) ? n + 1 : n + 2;
  float pos = start;
  int index = firstIndex;
  for (int j = 0; j < tileCount && j < count && index <= count; ++j) {
    IScrollPanelTile* tile = state->IsInitialized && static_cast<int>(state->Tiles.size()) > j
                                 ? state->Tiles[static_cast<std::size_t>(j)]
                                 : CreateVirtualTile(padding);
    dfControl* control = tile->GetControl();
    control->set_RelativePosition(vertical ? engine::Vector3(static_cast<float>(padding.left), pos, 0.0f)
                                           : engine::Vector3(pos, static_cast<float>(padding.top), 0.0f));
    pos += tileSize + spacing;
    if (std::find(state->Tiles.begin(), state->Tiles.end(), tile) == state->Tiles.end()) state->Tiles.push_back(tile);
    tile->set_ItemIndex(index);
    if (index < count) {
      tile->SetData(std::any(list[static_cast<std::size_t>(index)]));
      ++index;
      continue;
    }
    // Past the end: every tile steps back one item, so the view ends with the last one.
    for (IScrollPanelTile* t : state->Tiles) {
      const int back = t->get_ItemIndex() - 1;
      if (back >= 0 && back < count) ShowItem(t, back, std::any(list[static_cast<std::size_t>(back)]));
    }
  }
  // Always removed first: a second call must not subscribe the handler twice.
  ScrollPositionChanged.RemoveListener(this, &dfScrollPanel::OnVirtualScroll<T>);
  state->IsInitialized = true;
  ScrollPositionChanged.AddListener(this, &dfScrollPanel::OnVirtualScroll<T>);
}

template <class T>
void dfScrollPanel::OnVirtualScroll(dfControl* /*sender*/, engine::Vector2 position) {
  VirtualListState<T>* state = GetVirtualListState<T>();
  if (state == nullptr) return;
  const std::vector<T>& list = state->BackingList;
  const bool vertical = get_IsWheelVertical();
  const engine::RectOffset& padding = state->Padding;
  const float spacing = static_cast<float>(vertical ? padding.top + padding.bottom : padding.left + padding.right);
  const float view = vertical ? get_Height() : get_Width();
  const float delta = Axis(position) - Axis(state->LastScrollPosition);
  state->LastScrollPosition = position;
  dfScrollbar* axisBar = vertical ? vertScrollbar_.get() : horzScrollbar_.get();
  const int count = static_cast<int>(list.size());
  if (std::fabs(delta) > view && axisBar != nullptr) {
    const float max = axisBar->get_MaxValue();
    const int index = max != 0.0f ? engine::Mathf::RoundToInt(Axis(position) / max * static_cast<float>(count - 1)) : 0;
    const std::vector<T> copy = list;  // Virtualize may replace nothing, but reads the list while tiles change
    Virtualize(copy, index);
    return;
  }
  for (IScrollPanelTile* tile : state->Tiles) {
    dfControl* control = tile->GetControl();
    const float size = vertical ? control->get_Height() : control->get_Width();
    const engine::Vector3 rel = control->get_RelativePosition();
    const float p = vertical ? rel.y : rel.x;
    int index = 0;
    float limit = 0.0f;
    if (delta > 0.0f && size + p <= 0.0f) {
      state->GetNewLimits(vertical, true, index, limit);
      if (index >= count) continue;
      const float moved = limit + size + spacing;
      control->set_RelativePosition(vertical ? engine::Vector3(rel.x, moved, rel.z) : engine::Vector3(moved, rel.y, rel.z));
      ShowItem(tile, index, std::any(list[static_cast<std::size_t>(index)]));
    } else if (delta < 0.0f && p >= view) {
      state->GetNewLimits(vertical, false, index, limit);
      if (index < 0) continue;
      const float moved = limit - (size + spacing);
      control->set_RelativePosition(vertical ? engine::Vector3(rel.x, moved, rel.z) : engine::Vector3(moved, rel.y, rel.z));
      ShowItem(tile, index, std::any(list[static_cast<std::size_t>(index)]));
    }
  }
}
