/*
 * Stacks panel children inside the padding and keeps the one at the selected index visible. A
 * selection passes from set_SelectedIndex or SelectPage into the shared Select, which stores the
 * clamped index and calls back to show or hide each child; layout, invalidation and the
 * announcement follow, in that order. Changes to children arrive through the child links and end
 * in the same ArrangePages, so a page's size and position come from the container, not from the
 * page.
 */
#include "ui/controls/df_tab_container.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/reflection.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/render_options.h"

namespace {

constexpr std::string_view kPageNamePrefix = "Tab Page ";

}  // namespace

dfAtlas* dfTabContainer::get_Atlas() { return AtlasOf(*this); }

void dfTabContainer::set_Atlas(dfAtlas* value) { StoreAtlas(*this, value); }

void dfTabContainer::set_BackgroundSprite(std::string value) { StoreBackgroundSprite(*this, std::move(value)); }

void dfTabContainer::set_PagePadding(engine::RectOffset value) {
  if (StorePadding(value)) ArrangePages();
}

void dfTabContainer::set_SelectedIndex(int value) {
  // Compares the raw value; clamping comes later. With 3 children and index 2 selected, 7 passes
  // this test, is clamped to 2 in Select and changes nothing.
  if (value != selectedIndex_) SelectPage(value);
}

void dfTabContainer::SelectPage(int index) {
  const bool selected = Select(*this, index, [](dfControl* child, bool shown) {
    if (child != nullptr && !child->isDestroyed()) child->set_IsVisible(shown);
  });
  // False can also mean the container was destroyed while a child was shown or hidden, so no
  // member may be touched past this point.
  if (!selected) return;
  ArrangePages();
  Invalidate();
  OnSelectedIndexChanged(selectedIndex_);
}

void dfTabContainer::OnSelectedIndexChanged(int index) { AnnounceSelection(*this, SelectedIndexChanged, index); }

void dfTabContainer::ArrangePages() {
  const engine::RectOffset& p = padding_;
  const engine::Vector3 position(static_cast<float>(p.left), static_cast<float>(p.top), 0.0f);
  const engine::Vector2 size(get_Width() - static_cast<float>(p.horizontal()),
                             get_Height() - static_cast<float>(p.vertical()));
  dfList<dfControl*>& children = get_Controls();
  for (int i = 0; i < children.Count(); ++i) {
    // Other kinds of children keep their own size and place, though they still count towards the
    // selected index.
    auto* page = dynamic_cast<dfPanel*>(children[i]);
    if (page == nullptr || page->isDestroyed()) continue;
    page->set_Size(size);
    page->set_RelativePosition(position);
  }
}

dfPanel* dfTabContainer::AddPage() {
  dfPanel* pattern = nullptr;
  // Has to run before AddControl, or an empty container would find the new page as its own
  // pattern.
  for (dfControl* child : get_Controls()) {
    if ((pattern = dynamic_cast<dfPanel*>(child)) != nullptr) break;
  }
  // The count is read before the page is added and covers children of every type: with two
  // children the name is "Tab Page 3".
  const std::string name = std::string(kPageNamePrefix) + std::to_string(get_Controls().Count() + 1);
  dfPanel* page = AddControl<dfPanel>();
  page->gameObject()->set_name(name);
  page->set_Atlas(get_Atlas());
  page->set_Anchor(static_cast<dfAnchorFlags>(15));
  page->set_ClipChildren(true);
  if (pattern != nullptr && !pattern->isDestroyed()) {
    page->set_Atlas(pattern->get_Atlas());
    page->set_BackgroundSprite(pattern->get_BackgroundSprite());
  }
  ArrangePages();
  Invalidate();
  return page;
}

void dfTabContainer::OnEnable() {
  dfControl::OnEnable();
  if (get_Size().sqrMagnitude() < engine::Mathf::Epsilon) set_Size(engine::Vector2(256.0f, 256.0f));
}

void dfTabContainer::OnRebuildRenderData() { RenderBackground(*this, *renderData_); }

void dfTabContainer::OnControlAdded(dfControl* child) {
  if (ChildLinks::Added(this, child)) ArrangePages();
}

void dfTabContainer::OnControlRemoved(dfControl* child) {
  if (ChildLinks::Removed(this, child)) ArrangePages();
}

void dfTabContainer::OnChildChanged() {
  if (get_IsLayoutSuspended()) return;
  ArrangePages();
  Invalidate();
}

ENGINE_REFLECT(dfTabContainer, dfControl) {
  r.Event("SelectedIndexChanged", &dfTabContainer::SelectedIndexChanged);
  r.Property("SelectedIndex", &dfTabContainer::get_SelectedIndex, &dfTabContainer::set_SelectedIndex);
  r.Method("SelectPage", &dfTabContainer::SelectPage);
}
