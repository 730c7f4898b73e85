/*
 * Places the visible children in a row, tracks which one is selected and keeps a linked page
 * container on the same index. Clicks, focus and bound tab events go through SelectChild, keys go
 * straight to SelectTab, and both end in the shared Select, which stores the clamped index before
 * the change is announced and passed to the container. Handlers run in the middle of these paths
 * and may destroy the strip, hence the liveness guards. Update keeps reapplying the selected look,
 * since a button's state can change by other means.
 */
#include "ui/controls/df_tabstrip.h"

#include <algorithm>
#include <string>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input/key_code.h"
#include "engine/math/mathf.h"
#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "ui/controls/controls/df_button.h"
#include "ui/controls/df_layout_suspension.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"
#include "ui/controls/df_tab_container.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/render_options.h"

namespace {

constexpr std::string_view kTabNamePrefix = "Tab ";

}  // namespace

dfAtlas* dfTabstrip::get_Atlas() { return AtlasOf(*this); }

void dfTabstrip::set_Atlas(dfAtlas* value) { StoreAtlas(*this, value); }

void dfTabstrip::set_BackgroundSprite(std::string value) { StoreBackgroundSprite(*this, std::move(value)); }

void dfTabstrip::set_TabPadding(engine::RectOffset value) {
  if (StorePadding(value)) ArrangeTabs();
}

void dfTabstrip::set_SelectedIndex(int value) {
  if (value != selectedIndex_) SelectTab(value);
}

void dfTabstrip::set_PageContainer(dfTabContainer* value) {
  // Setting the same container again returns here, so it does not fill up missing pages.
  if (value == pageContainer_.get()) return;
  pageContainer_ = value;
  // Pages are added but not removed: 4 tabs against 1 page add 3, while surplus pages stay. The
  // filling comes first because the container clamps the selection to the children it has.
  if (value != nullptr) {
    while (value->get_Controls().Count() < get_Controls().Count()) value->AddPage();
    if (value->get_SelectedIndex() != selectedIndex_) value->SelectPage(selectedIndex_);
  }
  Invalidate();
}

void dfTabstrip::SelectTab(int index) {
  // Select has a guard of its own, but this one must also span the announcement, after which
  // pageContainer_ and selectedIndex_ are read.
  const dfLivenessGuard guard(this);
  // The index counts all children. One that is not a button can be selected but gets no state.
  const bool selected = Select(*this, index, [](dfControl* child, bool focused) {
    auto* tab = dynamic_cast<dfButton*>(child);
    if (tab == nullptr || tab->isDestroyed()) return;
    tab->set_State(focused ? dfButton::ButtonState::Focus : dfButton::ButtonState::Default);
  });
  if (!selected) return;
  Invalidate();
  OnSelectedIndexChanged();
  if (!guard) return;
  dfTabContainer* container = pageContainer_.get();
  // Passes on the stored index, not the argument: with 3 tabs, SelectTab(9) stores 2 and the
  // container is asked for 2.
  if (container != nullptr && container->get_SelectedIndex() != selectedIndex_) container->SelectPage(selectedIndex_);
}

void dfTabstrip::OnSelectedIndexChanged() { AnnounceSelection(*this, SelectedIndexChanged, selectedIndex_); }

dfButton* dfTabstrip::AddTab(std::u16string_view text) {
  dfButton* pattern = nullptr;
  // The search must come before AddControl, or the first tab of an empty strip would be taken as
  // its own pattern.
  for (dfControl* child : get_Controls()) {
    if ((pattern = dynamic_cast<dfButton*>(child)) != nullptr) break;
  }
  const std::string name = std::string(kTabNamePrefix) + std::to_string(get_Controls().Count() + 1);
  dfButton* tab = AddControl<dfButton>();
  tab->gameObject()->set_name(name);
  tab->set_Atlas(get_Atlas());
  tab->set_Text(text.empty() ? std::u16string_view(engine::ToUtf16(name)) : text);
  tab->set_ButtonGroup(this);
  // The look is copied once, so later changes to the first tab do not reach this one. With no
  // pattern, the tab keeps the strip's atlas and the button's own defaults.
  if (pattern != nullptr && !pattern->isDestroyed()) {
    tab->set_Atlas(pattern->get_Atlas());
    tab->set_Font(pattern->get_Font());
    tab->set_AutoSize(pattern->get_AutoSize());
    tab->set_Size(pattern->get_Size());
    tab->set_BackgroundSprite(pattern->get_BackgroundSprite());
    tab->set_DisabledSprite(pattern->get_DisabledSprite());
    tab->set_FocusSprite(pattern->get_FocusSprite());
    tab->set_HoverSprite(pattern->get_HoverSprite());
    tab->set_PressedSprite(pattern->get_PressedSprite());
    tab->set_Shadow(pattern->get_Shadow());
    tab->set_ShadowColor(pattern->get_ShadowColor());
    tab->set_ShadowOffset(pattern->get_ShadowOffset());
    tab->set_TextColor(pattern->get_TextColor());
    tab->set_TextAlignment(pattern->get_TextAlignment());
    const engine::RectOffset& p = pattern->get_Padding();
    tab->set_Padding(engine::RectOffset(p.left, p.right, p.top, p.bottom));
  }
  // Adds exactly one page without comparing counts, unlike set_PageContainer.
  if (dfTabContainer* container = pageContainer_.get()) container->AddPage();
  ArrangeTabs();
  Invalidate();
  return tab;
}

void dfTabstrip::EnableTab(int index) {
  // An index out of range is ignored. Enabling or disabling a tab here does not itself move the
  // selection.
  if (index >= 0 && index < get_Controls().Count()) get_Controls()[index]->Enable();
}

void dfTabstrip::DisableTab(int index) {
  if (index >= 0 && index < get_Controls().Count()) get_Controls()[index]->Disable();
}

void dfTabstrip::ArrangeTabs() {
  // OnChildChanged returns at once while layout is suspended, so a change reported by a child
  // during the loop does not start another layout.
  const dfLayoutSuspension suspended(*this);
  // With left 4, right 2, no offset and tabs 50 wide, the first tab sits at x = 4 and the second
  // at 4 + 50 + 6 = 60.
  float x = static_cast<float>(padding_.left) - startOffset_.x;
  const float y = static_cast<float>(padding_.top) - startOffset_.y;
  dfList<dfControl*>& children = get_Controls();
  for (int i = 0; i < children.Count(); ++i) {
    dfControl* child = children[i];
    // A skipped child takes no room, so the tabs after it close up, but it keeps its index.
    if (!child->get_IsVisible() || !child->enabled() || !child->gameObject()->activeSelf()) continue;
    child->set_RelativePosition(engine::Vector3(x, y, 0.0f));
    x += child->get_Width() + static_cast<float>(padding_.horizontal());
  }
}

void dfTabstrip::RefreshSelectedTab() {
  // The index can point at no child: it starts at 0 even on an empty strip, and -1 means no
  // selection.
  if (selectedIndex_ < 0 || selectedIndex_ >= get_Controls().Count()) return;
  auto* tab = dynamic_cast<dfButton*>(get_Controls()[selectedIndex_]);
  // A hovered tab is left alone; otherwise the call from Update would keep overwriting its hover
  // look.
  if (tab != nullptr && !tab->isDestroyed() && !tab->get_IsMouseHovering()) tab->set_State(dfButton::ButtonState::Focus);
}

void dfTabstrip::SelectChild(dfControl* source) {
  // Only direct children count, so an event raised by a control nested inside a tab selects
  // nothing here.
  if (source == nullptr || source->get_Parent() != this) return;
  // The z-order is used as the child's place in get_Controls(), which is what SelectTab counts in,
  // so the two must agree.
  if (source->get_ZOrder() != selectedIndex_) SelectTab(source->get_ZOrder());
}

void dfTabstrip::OnTabEvent(dfControl* /*control*/, dfControlEventArgs* args) { SelectChild(args->Source); }

void dfTabstrip::OnClick(dfMouseEventArgs* args) {
  // Selecting runs handlers that may destroy the strip; the base handler may run only if it
  // survived.
  const dfLivenessGuard guard(this);
  SelectChild(args->Source);
  if (!guard) return;
  dfControl::OnClick(args);
}

void dfTabstrip::OnGotFocus(dfFocusEventArgs* args) {
  const dfLivenessGuard guard(this);
  SelectChild(args->Source);
  if (!guard) return;
  dfControl::OnGotFocus(args);
}

void dfTabstrip::OnLostFocus(dfFocusEventArgs* args) {
  const dfLivenessGuard guard(this);
  // The base handling goes first, so that the focused look is put back after it. The tab refreshed
  // is the selected one, which need not be the one that lost focus.
  dfControl::OnLostFocus(args);
  if (!guard) return;
  if (args->LostFocus != nullptr && args->LostFocus->get_Parent() == this) RefreshSelectedTab();
}

void dfTabstrip::OnKeyDown(dfKeyEventArgs* args) {
  if (args->Used) return;
  if (!keyboardNavigation_) {
    dfControl::OnKeyDown(args);
    return;
  }
  const auto key = static_cast<engine::KeyCode>(args->KeyCode);
  const bool tab = args->KeyCode == kTabKeyCode;
  // Shift+Tab must be caught here, because the next test accepts Tab with or without Shift. The
  // lower bound of 0 stops at the first tab, and from -1 it selects 0.
  if (key == engine::KeyCode::LeftArrow || (tab && args->Shift)) {
    SelectTab(std::max(selectedIndex_ - 1, 0));
    args->Use();
    return;
  }
  if (key == engine::KeyCode::RightArrow || tab) {
    // Select supplies the upper bound: on the last of 3 tabs, 3 is clamped to 2 and nothing
    // changes, so there is no wrap-around. The key is marked used even then.
    SelectTab(selectedIndex_ + 1);
    args->Use();
    return;
  }
  dfControl::OnKeyDown(args);
}

void dfTabstrip::OnRebuildRenderData() { RenderBackground(*this, *renderData_); }

void dfTabstrip::OnControlAdded(dfControl* child) {
  if (ChildLinks::Added(this, child)) ArrangeTabs();
}

void dfTabstrip::OnControlRemoved(dfControl* child) {
  if (ChildLinks::Removed(this, child)) ArrangeTabs();
}

void dfTabstrip::OnChildChanged() {
  if (get_IsLayoutSuspended()) return;
  ArrangeTabs();
  Invalidate();
}

void dfTabstrip::OnEnable() {
  dfControl::OnEnable();
  if (get_Size().sqrMagnitude() < engine::Mathf::Epsilon) set_Size(engine::Vector2(256.0f, 26.0f));
  // With tabs present, a stored -1 becomes 0, while a stored 0 is no change and announces nothing.
  // An empty strip ends at -1.
  if (engine::Application::isPlaying()) SelectTab(std::max(selectedIndex_, 0));
}

void dfTabstrip::Update() {
  dfControl::Update();
  if (get_IsControlInvalidated()) ArrangeTabs();
  RefreshSelectedTab();
}

ENGINE_REFLECT(dfTabstrip, dfControl) {
  r.Event("SelectedIndexChanged", &dfTabstrip::SelectedIndexChanged);
  r.Property("SelectedIndex", &dfTabstrip::get_SelectedIndex, &dfTabstrip::set_SelectedIndex);
  r.Method("SelectTab", &dfTabstrip::SelectTab);
  r.Method("OnTabEvent", &dfTabstrip::OnTabEvent);
}
