// Every toolkit control class names its documentation page, each a page of its own.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <set>
#include <string>

#include "ui/controls/controls/df_button.h"
#include "ui/controls/controls/df_checkbox.h"
#include "ui/controls/controls/df_dropdown.h"
#include "ui/controls/controls/df_listbox.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/controls/controls/df_progress_bar.h"
#include "ui/controls/controls/df_radial_sprite.h"
#include "ui/controls/df_scroll_panel.h"
#include "ui/controls/df_scrollbar.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_slider.h"
#include "ui/controls/df_sprite.h"
#include "ui/controls/df_tab_container.h"
#include "ui/controls/df_tabstrip.h"
#include "ui/controls/df_texture_sprite.h"
#include "ui/controls/df_tiled_sprite.h"
#include "ui/controls/df_web_sprite.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_textbox.h"
#include "ui/text/fonts/df_font.h"

namespace {

// The table is kept by hand, so a new control class is covered only once it has a row here. A
// class that merely inherits its base's kHelpLink would still compile, but its link would fail the
// anchor check.
TEST(dfHelpLinkAttribute, EachControlClassLinksItsOwnPage) {
  const struct {
    // The name must be spelled exactly like the class, because the expected anchor is made from
    // it.
    const char* type;
    const dfHelpLinkAttribute& link;
  } rows[] = {
      {"dfButton", dfButton::kHelpLink},
      {"dfCheckbox", dfCheckbox::kHelpLink},
      {"dfDropdown", dfDropdown::kHelpLink},
      {"dfFont", dfFont::kHelpLink},
      {"dfLabel", dfLabel::kHelpLink},
      {"dfListbox", dfListbox::kHelpLink},
      {"dfPanel", dfPanel::kHelpLink},
      {"dfProgressBar", dfProgressBar::kHelpLink},
      {"dfRadialSprite", dfRadialSprite::kHelpLink},
      {"dfScrollPanel", dfScrollPanel::kHelpLink},
      {"dfScrollbar", dfScrollbar::kHelpLink},
      {"dfSlicedSprite", dfSlicedSprite::kHelpLink},
      {"dfSlider", dfSlider::kHelpLink},
      {"dfSprite", dfSprite::kHelpLink},
      {"dfTabContainer", dfTabContainer::kHelpLink},
      {"dfTabstrip", dfTabstrip::kHelpLink},
      {"dfTextbox", dfTextbox::kHelpLink},
      {"dfTextureSprite", dfTextureSprite::kHelpLink},
      {"dfTiledSprite", dfTiledSprite::kHelpLink},
      {"dfWebSprite", dfWebSprite::kHelpLink},
  };
  std::set<std::string> pages;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    std::string anchor = row.type;
    // std::tolower is undefined for negative values other than EOF, and plain char may be signed,
    // hence the step through unsigned char.
    for (char& c : anchor) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // For "dfScrollPanel" the expected link is "docs/toolkit.md#dfscrollpanel".
    EXPECT_EQ(row.link.get_Link(), "docs/toolkit.md#" + anchor);
    pages.insert(row.link.get_Link());
  }
  // The set drops duplicates, so its size equals the number of rows only if no two classes share a
  // page.
  EXPECT_EQ(pages.size(), std::size(rows));
}

}  // namespace
