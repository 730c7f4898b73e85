#pragma once
// dfScrollPanel: a container whose children scroll inside it. Scrolling moves the
// children themselves, and the panel clips them to its padded inner rectangle. It can
// lay its children out in a flow (optionally wrapping), keeps two scrollbars in step,
// scrolls by drag, touch, wheel and arrow keys with momentum, draws a background sprite,
// and shows long lists through a few reused tiles copied from a template.
#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/event.h"
#include "engine/math/color32.h"
#include "engine/math/mathf.h"
#include "engine/math/plane.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/controls/df_child_event_links.h"
#include "ui/controls/df_class_description_attribute.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/controls/df_scrollbar.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"
#include "ui/core/i_scroll_panel_tile.h"

class dfScrollPanel : public dfControl {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfscrollpanel"};
  static inline const dfClassDescriptionAttribute kDescription{"Implements a scrollable control container"};
  enum class LayoutDirection : int { Horizontal = 0, Vertical = 1 };

  static constexpr const char* kScrollPositionMessage = "OnScrollPositionChanged";
  static constexpr const char* kMissingTileComponentMessage = "dfScrollPanel: the tile template has no IScrollPanelTile component";
  static constexpr const char* kVirtualScrollingOffMessage = "dfScrollPanel: virtual scrolling is off for ";
  static constexpr const char* kMissingTemplateMessage = "dfScrollPanel: no tile template for ";

  // What a virtualized list keeps between calls, whatever its item type.
  class VirtualListStateBase {
   public:
    static constexpr int kDefaultTileCapacity = 10;
    // The tile list is made with room for TileCapacity tiles, so a view of up to that
    // many fills it without the list growing while tiles are made.
    explicit VirtualListStateBase(int tileCapacity = kDefaultTileCapacity) : TileCapacity(tileCapacity) {
      Tiles.reserve(static_cast<std::size_t>(std::max(0, tileCapacity)));
    }
    virtual ~VirtualListStateBase() = default;
    int TileCapacity;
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

  // [appearance] -----------------------------------------------------------------------

  // Own atlas, else the GUI manager's default atlas (taken on first use and kept).
  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  const std::string& get_BackgroundSprite() const { return backgroundSprite_; }
  void set_BackgroundSprite(std::string value);
  engine::Color32 get_BackgroundColor() const { return backgroundColor_; }
  void set_BackgroundColor(engine::Color32 value);

  // [layout and scrolling] -------------------------------------------------------------

  // Inner margin between the panel's edges and its content; children are clipped to it.
  const engine::RectOffset& get_ContentPadding() const { return contentPadding_; }
  // Negative sides become 0.
  void set_ContentPadding(engine::RectOffset value);
  const engine::RectOffset& GetContentPadding() override { return contentPadding_; }
  // Margin around each child in the flow layout.
  engine::RectOffset& get_FlowPadding() { return flowPadding_; }
  void set_FlowPadding(engine::RectOffset value);
  LayoutDirection get_FlowDirection() const { return flowDirection_; }
  void set_FlowDirection(LayoutDirection value);
  bool IsVerticalFlow() const { return flowDirection_ == LayoutDirection::Vertical; }
  bool get_IsWheelVertical() const { return IsVerticalFlow(); }
  bool get_WrapFlow() const { return wrapFlow_; }
  void set_WrapFlow(bool value);
  bool get_AutoLayout() const { return autoLayout_; }
  void set_AutoLayout(bool value);
  bool get_AutoReset() const { return autoReset_; }
  void set_AutoReset(bool value);
  bool get_AutoFitVirtualTiles() const { return autoFitVirtualTiles_; }
  void set_AutoFitVirtualTiles(bool value) { autoFitVirtualTiles_ = value; }
  // Kept in step with the scroll position. Only the scrollbars set by the first late
  // update move the panel: a later one follows it without driving it.
  dfScrollbar* get_HorzScrollbar() const { return horzScrollbar_.get(); }
  void set_HorzScrollbar(dfScrollbar* value);
  dfScrollbar* get_VertScrollbar() const { return vertScrollbar_.get(); }
  void set_VertScrollbar(dfScrollbar* value);

  // How far the content is scrolled (x right, y down), clamped to the content and
  // rounded to whole pixels. Moves the children; always announces the position.
  engine::Vector2 get_ScrollPosition() const { return scrollPosition_; }
  void set_ScrollPosition(engine::Vector2 value);
  engine::Vector2 CalculateViewSize();
  engine::Vector2 CalculateContentSize();
  void SyncScrollbars();
  void ScrollToTop();
  void ScrollToBottom();
  void ScrollToLeft();
  void ScrollToRight();
  // Scrolls just enough for `control` (a descendant) to be wholly in view.
  void BringIntoView(dfControl* control);

  // Re-anchors the content at the padding corner (or lays it out again as a flow).
  void ResetContent();
  void PerformFlowLayout();
  void SizeToContent();
  void CenterChildren();
  // Removes and destroys every child and forgets the virtual list.
  void ClearChildren();

  // [input] ----------------------------------------------------------------------------

  // Pixels per wheel notch when the wheel's axis has no scrollbar to give a step.
  int get_WheelStep() const { return wheelStep_; }
  void set_WheelStep(int value) { wheelStep_ = value; }
  LayoutDirection get_WheelAxis() const { return wheelAxis_; }
  void set_WheelAxis(LayoutDirection value) { wheelAxis_ = value; }
  bool get_KeyboardScrolling() const { return keyboardScrolling_; }
  void set_KeyboardScrolling(bool value) { keyboardScrolling_ = value; }
  bool get_UseScrollMomentum() const { return useScrollMomentum_; }
  // Stops any momentum.
  void set_UseScrollMomentum(bool value);
  // GUI pixels per frame the content keeps moving after a drag or wheel turn.
  engine::Vector2 get_Momentum() const { return momentum_; }

  bool get_CanFocus() const override;
  void OnDragStart(dfDragEventArgs* args) override;
  void OnMouseEnter(dfMouseEventArgs* args) override;
  void OnMouseMove(dfMouseEventArgs* args) override;
  void OnMouseWheel(dfMouseEventArgs* args) override;
  void OnMouseDown(dfMouseEventArgs* args) override;
  void OnMouseUp(dfMouseEventArgs* args) override;
  void OnKeyDown(dfKeyEventArgs* args) override;
  void OnGotFocus(dfFocusEventArgs* args) override;

  // [render and lifecycle] -------------------------------------------------------------

  // The panel's edges moved in by the content padding.
  const std::array<engine::Plane, 4>& GetClippingPlanes() override;
  void OnRebuildRenderData() override;
  void OnControlAdded(dfControl* child) override;
  void OnControlRemoved(dfControl* child) override;
  void OnSizeChanged() override;
  void OnIsVisibleChanged() override;
  void OnResolutionChanged(engine::Vector2 previous, engine::Vector2 current) override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static constexpr const char* kMouseWheelMessage = "OnMouseWheel";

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
  bool get_UseVirtualTiles() const { return get_VirtualScrolling(); }
  static bool IsVirtualTile(engine::Component* component) {
    return dynamic_cast<IScrollPanelTile*>(component) != nullptr;
  }

  // The stored state, or null when there is none; a state made for another item type is
  // the caller's error (std::bad_cast).
  template <class T>
  VirtualListState<T>* GetVirtualListState() const {
    if (!virtualState_) return nullptr;
    return &dynamic_cast<VirtualListState<T>&>(*virtualState_);
  }
  // A new state holding `list`, stored in place of any earlier one (whatever its type).
  template <class T>
  VirtualListState<T>* CreateVirtualScrollState(std::vector<T> list) {
    virtualState_ = std::make_unique<VirtualListState<T>>(std::move(list));
    return static_cast<VirtualListState<T>*>(virtualState_.get());
  }
  // Forgets the virtual list (its tiles stay as children).
  void ResetVirtualList() { virtualState_.reset(); }
  IScrollPanelTile* CreateVirtualTile(const engine::RectOffset& padding);

 private:
  void OffsetChildren(engine::Vector2 delta);
  void InitializeOnce();
  engine::Vector2 GetMinChildPosition();
  void OnScrollPositionChanged();
  void OnHorzScrollbarValueChanged(dfControl* sender, float value);
  void OnVertScrollbarValueChanged(dfControl* sender, float value);
  using ChildLinks = dfChildEventLinks<dfScrollPanel, true>;
  friend ChildLinks;
  void OnChildChanged();
  void OnChildFlag(dfControl*, bool) { OnChildChanged(); }
  void OnChildVector(dfControl*, engine::Vector2) { OnChildChanged(); }
  void OnChildOrder(dfControl*, int) { OnChildChanged(); }
  // The step of the wheel or the keys along one axis: its scrollbar's increment, else `fallback`.
  static float StepOf(const engine::Ref<dfScrollbar>& scrollbar, float fallback);
  static IScrollPanelTile* FindTile(engine::GameObject* object);
  float Axis(engine::Vector2 v) const { return get_IsWheelVertical() ? v.y : v.x; }
  void ShowItem(IScrollPanelTile* tile, int index, const std::any& item) {
    tile->set_ItemIndex(index);
    tile->SetData(item);
  }

  engine::Ref<dfAtlas> atlas_;
  std::string backgroundSprite_;
  engine::Color32 backgroundColor_{255, 255, 255, 255};
  engine::RectOffset contentPadding_{};
  bool wrapFlow_ = false;
  int wheelStep_ = 10;
  LayoutDirection wheelAxis_ = LayoutDirection::Horizontal;
  bool keyboardScrolling_ = false;
  bool useScrollMomentum_ = false;
  bool initialized_ = false;
  bool resetNeeded_ = false;
  bool isMouseDown_ = false;
  bool scrolling_ = false;  // moving the children: their notices are ignored
  engine::Vector2 touchStartPosition_{};
  engine::Vector2 momentum_{};
  // The scrollbars the first late update subscribed to.
  engine::Ref<dfScrollbar> subscribedHorz_;
  engine::Ref<dfScrollbar> subscribedVert_;
  std::array<engine::Plane, 4> clipPlanes_{};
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
  if (state == nullptr) state = CreateVirtualScrollState<T>(list);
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
  // A state made since for another item type is not this handler's: nothing to move.
  auto* state = dynamic_cast<VirtualListState<T>*>(virtualState_.get());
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
    // Virtualize keeps this state (and so its list): the list is read in place.
    Virtualize(list, index);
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
