#pragma once
// dfTabstrip: the row of tabs of a tabbed view. Its tabs are its button children, laid
// left to right; the selected one shows the focused look (so a button under a tab strip
// keeps that look when pressed). Tabs are selected by click, focus, arrow and Tab keys or
// the selected index; a linked tab container shows the page of the same index and gets a
// page for every new tab, which copies the look of the first tab.
#include <string>
#include <string_view>

#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/controls/df_child_event_links.h"
#include "ui/controls/df_class_description_attribute.h"
#include "ui/controls/df_tabbed_parts.h"
#include "ui/controls/df_tab_container.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"
#include "ui/core/df_event_handlers.h"
#include "ui/core/df_help_link_attribute.h"

class dfButton;

class dfTabstrip : public dfControl, public dfTabbedParts {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dftabstrip"};
  static inline const dfClassDescriptionAttribute kDescription{
      "Used in conjunction with the dfTabContainer class to implement tabbed containers. This control maintains "
      "the tabs that are displayed for the user to select, and the dfTabContainer class manages the display of "
      "the tab pages themselves."};

  dfPropertyChangedEvent<int> SelectedIndexChanged;

  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  void set_BackgroundSprite(std::string value);
  // Left and top margin of the first tab; left + right is the gap between tabs.
  const engine::RectOffset& get_TabPadding() const { return padding_; }
  void set_TabPadding(engine::RectOffset value);
  bool get_KeyboardNavigation() const { return keyboardNavigation_; }
  void set_KeyboardNavigation(bool value) { keyboardNavigation_ = value; }
  void set_SelectedIndex(int value);
  dfTabContainer* get_PageContainer() const { return pageContainer_.get(); }
  // Gives the container a page per tab it lacks and the strip's selection.
  void set_PageContainer(dfTabContainer* value);

  void SelectTab(int index);
  // A new tab named after its place (its text when `text` is empty), copying the first
  // tab's look; the linked container gets a page for it. Not selected.
  dfButton* AddTab(std::u16string_view text);
  void EnableTab(int index);
  void DisableTab(int index);
  void ArrangeTabs();
  // For binding a tab's events: selects the tab that raised it.
  void OnTabEvent(dfControl* control, dfControlEventArgs* args);

  void OnClick(dfMouseEventArgs* args) override;
  void OnKeyDown(dfKeyEventArgs* args) override;
  void OnGotFocus(dfFocusEventArgs* args) override;
  void OnLostFocus(dfFocusEventArgs* args) override;
  void OnRebuildRenderData() override;
  void OnControlAdded(dfControl* child) override;
  void OnControlRemoved(dfControl* child) override;
  void OnEnable() override;
  void Update() override;

 protected:
  virtual void OnSelectedIndexChanged();

 private:
  // Selects `source` by its z-order when it is one of the tabs and not selected yet.
  void SelectChild(dfControl* source);
  void RefreshSelectedTab();
  using ChildLinks = dfChildEventLinks<dfTabstrip, true>;
  friend ChildLinks;
  void OnChildChanged();
  void OnChildFlag(dfControl*, bool) { OnChildChanged(); }
  void OnChildVector(dfControl*, engine::Vector2) { OnChildChanged(); }
  void OnChildOrder(dfControl*, int) { OnChildChanged(); }

  // Subtracted from every tab's place; stored with the control, changed by nothing here.
  engine::Vector2 startOffset_{};
  engine::Ref<dfTabContainer> pageContainer_;
  bool keyboardNavigation_ = true;
};
