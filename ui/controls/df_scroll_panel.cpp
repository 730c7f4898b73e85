#include "ui/controls/df_scroll_panel.h"

#include <algorithm>
#include <limits>

#include "engine/game_object.h"
#include "engine/transform.h"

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

void dfScrollPanel::set_FlowPadding(const engine::RectOffset& value) {
  if (value == flowPadding_) return;
  flowPadding_ = value;
  Invalidate();
}

void dfScrollPanel::set_HorzScrollbar(dfScrollbar* value) {
  horzScrollbar_ = value;
  if (value != nullptr) value->ValueChanged.AddListener(this, [this](dfControl*, float v) {
    set_ScrollPosition(engine::Vector2(v, scrollPosition_.y));
  });
  SyncScrollbars();
}

void dfScrollPanel::set_VertScrollbar(dfScrollbar* value) {
  vertScrollbar_ = value;
  if (value != nullptr) value->ValueChanged.AddListener(this, [this](dfControl*, float v) {
    set_ScrollPosition(engine::Vector2(scrollPosition_.x, v));
  });
  SyncScrollbars();
}

engine::Vector2 dfScrollPanel::CalculateViewSize() {
  const engine::RectOffset& pad = GetContentPadding();
  return engine::Vector2(get_Width() - static_cast<float>(pad.left + pad.right),
                         get_Height() - static_cast<float>(pad.top + pad.bottom));
}

engine::Vector2 dfScrollPanel::CalculateContentSize() {
  const engine::Vector2 view = CalculateViewSize();
  dfList<dfControl*>& children = get_Controls();
  if (children.Count() == 0) return view;
  constexpr float kMax = std::numeric_limits<float>::max();
  engine::Vector2 lo(kMax, kMax);
  engine::Vector2 hi(-kMax, -kMax);
  for (dfControl* child : children) {
    if (!child->get_IsVisible()) continue;
    const engine::Vector3 rel = child->get_RelativePosition();
    const engine::Vector2 p(std::ceil(rel.x), std::ceil(rel.y));
    const engine::Vector2 size(std::ceil(child->get_Width()), std::ceil(child->get_Height()));
    lo = engine::Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
    hi = engine::Vector2(std::max(hi.x, p.x + size.x), std::max(hi.y, p.y + size.y));
  }
  if (lo.x > hi.x) return view;
  const engine::RectOffset& pad = GetContentPadding();
  const engine::Vector2 lead(std::max(0.0f, lo.x - static_cast<float>(pad.left)), std::max(0.0f, lo.y - static_cast<float>(pad.top)));
  // Children are measured where they are scrolled to, so the result does not depend on
  // the scroll position.
  return engine::Vector2(std::max(hi.x + lead.x, view.x) - lo.x + lead.x, std::max(hi.y + lead.y, view.y) - lo.y + lead.y);
}

void dfScrollPanel::set_ScrollPosition(engine::Vector2 value) {
  const engine::Vector2 view = CalculateViewSize();
  const engine::Vector2 content = CalculateContentSize();
  const engine::Vector2 limit(content.x - view.x, content.y - view.y);
  engine::Vector2 target(std::min(limit.x, value.x), std::min(limit.y, value.y));
  target = engine::Vector2(std::round(std::max(0.0f, target.x)), std::round(std::max(0.0f, target.y)));
  const engine::Vector2 delta = target - scrollPosition_;
  if (delta.sqrMagnitude() > engine::Mathf::Epsilon) {
    scrollPosition_ = target;
    OffsetChildren(delta);
    SyncScrollbars();
  }
  Invalidate();
  const engine::Value args[] = {engine::Value(this), engine::Value(scrollPosition_)};
  SignalHierarchy(kScrollPositionMessage, args);
  ScrollPositionChanged.Invoke(this, scrollPosition_);
}

void dfScrollPanel::OffsetChildren(engine::Vector2 delta) {
  dfList<dfControl*>& children = get_Controls();
  for (int i = 0; i < children.Count(); ++i) {
    dfControl* child = children[i];
    const engine::Vector3 p = child->get_Position();
    child->set_Position(engine::Vector3(std::round(p.x - delta.x), std::round(p.y + delta.y), std::round(p.z)));
  }
}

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

void dfScrollPanel::set_VirtualScrolling(bool value) {
  virtualScrolling_ = value;
  if (!value) tileTemplate_.reset();
}

void dfScrollPanel::set_VirtualTileTemplate(dfControl* value) {
  tileTemplate_ = virtualScrolling_ ? value : nullptr;
}

IScrollPanelTile* dfScrollPanel::FindTile(engine::GameObject* object) {
  if (object == nullptr) return nullptr;
  for (std::size_t i = 0; i < object->componentCount(); ++i) {
    if (auto* tile = dynamic_cast<IScrollPanelTile*>(object->GetComponentAt(i))) return tile;
  }
  return nullptr;
}

IScrollPanelTile* dfScrollPanel::CreateVirtualTile(const engine::RectOffset& padding) {
  dfControl* templ = tileTemplate_.get();
  engine::GameObject* copy = engine::Object::Instantiate(*templ->gameObject(), transform());
  IScrollPanelTile* tile = FindTile(copy);
  if (tile == nullptr) throw std::bad_cast();
  dfControl* control = tile->GetControl();
  AddChild(control);
  if (autoFitVirtualTiles_) {
    if (get_IsWheelVertical()) {
      control->set_Width(get_Width() - static_cast<float>(padding.left + padding.right));
    } else {
      control->set_Height(get_Height() - static_cast<float>(padding.top + padding.bottom));
    }
  }
  control->set_RelativePosition(engine::Vector3(static_cast<float>(padding.left), static_cast<float>(padding.top), 0.0f));
  return tile;
}
