#pragma once
// dfTabContainer: holds the pages of a tabbed view and shows exactly one of them. Its
// pages are its panel children, laid over one another inside the page padding; the
// selected index names the visible one (-1: none). A tab strip usually drives it.
#include <string>

#include "engine/render/rect_offset.h"
#include "ui/controls/df_child_event_links.h"
#include "ui/controls/df_class_description_attribute.h"
#include "ui/controls/df_tabbed_parts.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"
#include "ui/core/df_event_handlers.h"
#include "ui/core/df_help_link_attribute.h"

class dfPanel;

class dfTabContainer : public dfControl, public dfTabbedParts {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dftabcontainer"};
  static inline const dfClassDescriptionAttribute kDescription{
      "Used in conjunction with the dfTabContainer class to implement tabbed containers. This control maintains "
      "the tabs that are displayed for the user to select, and the dfTabContainer class manages the display of "
      "the tab pages themselves."};
  dfPropertyChangedEvent<int> SelectedIndexChanged;

  // Own atlas, else the GUI manager's default atlas (taken on first use and kept).
  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  void set_BackgroundSprite(std::string value);
  const engine::RectOffset& get_PagePadding() const { return padding_; }
  // Negative sides become 0.
  void set_PagePadding(engine::RectOffset value);
  void set_SelectedIndex(int value);

  // Clamps to the pages (past the end: the last; negative or no pages: -1), shows that
  // child alone and lays the pages out.
  void SelectPage(int index);
  // A new page named after its place, looking like the first page; not selected.
  dfPanel* AddPage();

  void OnEnable() override;
  void OnRebuildRenderData() override;
  void OnControlAdded(dfControl* child) override;
  void OnControlRemoved(dfControl* child) override;

 protected:
  virtual void OnSelectedIndexChanged(int index);

 private:
  using ChildLinks = dfChildEventLinks<dfTabContainer, false>;
  friend ChildLinks;
  void ArrangePages();
  void OnChildChanged();
  void OnChildFlag(dfControl*, bool) { OnChildChanged(); }
  void OnChildVector(dfControl*, engine::Vector2) { OnChildChanged(); }
};
