#pragma once
// dfPanel: the plain container control. Draws one background sprite over its area,
// insets the clipping of its children by its padding, and can fit itself to its
// children or centre them.
//
// The background sprite's key and the shown sprite name are kept apart, as a label's
// text: assigning BackgroundSprite sets both, a language switch (OnLocalize) looks the
// key up again and replaces only the shown name.
#include <array>
#include <string>

#include "engine/math/color32.h"
#include "engine/math/plane.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/controls/controls/df_category_attribute.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"

class dfPanel : public dfControl {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfpanel"};
  static constexpr const char* kTooltip = "Basic container control to facilitate user interface layout";
  static dfCategoryAttribute GetCategoryAttribute() { return dfCategoryAttribute(dfCategoryAttribute::kBasicControls); }

  // Own atlas, else the GUI manager's default atlas (taken on first use and kept).
  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  // The shown (localized) sprite name.
  const std::string& get_BackgroundSprite() const { return backgroundSprite_; }
  void set_BackgroundSprite(const std::string& value);
  engine::Color32 get_BackgroundColor() const { return backgroundColor_; }
  void set_BackgroundColor(engine::Color32 value);
  const engine::RectOffset& get_Padding() const { return padding_; }
  void set_Padding(const engine::RectOffset& value);

  // The panel's size becomes the far corner of its children plus the right and bottom
  // padding. Nothing without children.
  void FitToContents();
  // Moves the children, as one block, to the middle of the panel.
  void CenterChildControls();

  // The padding: what the render group insets its clip rectangle by.
  const engine::RectOffset& GetContentPadding() override { return padding_; }
  // The edges inset by the padding, normals inward.
  const std::array<engine::Plane, 4>& GetClippingPlanes() override;
  void OnLocalize() override;
  void OnRebuildRenderData() override;
  void OnEnable() override;

 private:
  std::string spriteKey_;
  engine::Ref<dfAtlas> atlas_;
  std::string backgroundSprite_;
  engine::Color32 backgroundColor_{255, 255, 255, 255};
  engine::RectOffset padding_{};
  std::array<engine::Plane, 4> clipPlanes_{};
};
