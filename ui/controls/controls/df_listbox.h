#pragma once
// dfListbox: a vertical list of one-line text items of one height, at most one selected.
// Draws a background, a highlight behind the selected item, an optional (gliding) hover
// sprite and the item texts, clipped to the list area. Selection by pointer, tap and the
// arrow, Home, End and page keys; scrolling by wheel, touch drag, keys (the selection
// stays in view) and an optional scrollbar kept in step.
//
// Item keys are kept apart from the shown items: assigning Items sets both, a language
// switch (OnLocalize) looks every key up again and replaces only what is shown.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/controls/controls/df_category_attribute.h"
#include "ui/controls/df_scrollbar.h"
#include "ui/core/df_event_handlers.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_interactive_base.h"
#include "ui/text/controls/df_text_control_enums.h"
#include "ui/text/fonts/df_font_rebuild_binding.h"
#include "ui/text/fonts/i_dynamic_font_user.h"
#include "ui/text/controls/df_text_shadow.h"

class dfFontBase;

class dfListbox : public dfInteractiveBase, public dfBufferListSource, public IDynamicFontUser, public dfTextShadow<dfListbox> {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dflistbox"};
  // Shared with the drop-down and the tab controls: one name for every selection change.
  static constexpr std::string_view kSelectedIndexChangedMessage = "OnSelectedIndexChanged";
  static constexpr std::string_view kItemClickedMessage = "OnItemClicked";
  static constexpr engine::Vector2 kDefaultSize{200.0f, 150.0f};
  // How far the pointer ray looks for the list, in world units.
  static constexpr float kHoverRayLength = 1000.0f;
  static dfCategoryAttribute GetCategoryAttribute() { return dfCategoryAttribute(dfCategoryAttribute::kBasicControls); }

  dfListbox();
  dfListbox(const dfListbox&) = delete;
  dfListbox& operator=(const dfListbox&) = delete;
  ~dfListbox() override;

  dfPropertyChangedEvent<int> SelectedIndexChanged;
  // Raised for every click or tap on an item, also when the selection stays.
  dfPropertyChangedEvent<int> ItemClicked;

  dfFontBase* get_Font();
  void set_Font(dfFontBase* value);
  const engine::RectOffset& get_ListPadding() const { return listPadding_; }
  void set_ListPadding(const engine::RectOffset& value);
  int get_SelectedIndex() const { return selectedIndex_; }
  // Clamped to -1 .. item count - 1; scrolls the item into view.
  void set_SelectedIndex(int value);
  // The selected item; null with no selection.
  const std::u16string* get_SelectedItem() const;
  // The selected item; std::out_of_range with no selection.
  const std::u16string& get_SelectedValue() const;
  // The first item equal to `value`, or -1; no event, no scrolling, no redraw.
  void set_SelectedValue(std::u16string_view value);
  engine::Color32 get_ItemTextColor() const { return itemTextColor_; }
  void set_ItemTextColor(engine::Color32 value);
  float get_ItemTextScale() const { return itemTextScale_; }
  void set_ItemTextScale(float value);
  int get_ItemHeight() const { return itemHeight_; }
  void set_ItemHeight(int value);
  const engine::RectOffset& get_ItemPadding() const { return itemPadding_; }
  void set_ItemPadding(const engine::RectOffset& value);
  // The shown (localized) items.
  const std::vector<std::u16string>& get_Items() const { return items_; }
  void set_Items(std::vector<std::u16string> value);
  void AddItem(std::u16string_view item);
  const std::string& get_ItemHighlight() const { return itemHighlight_; }
  void set_ItemHighlight(std::string value);
  const std::string& get_ItemHover() const { return itemHover_; }
  void set_ItemHover(std::string value);
  dfScrollbar* get_Scrollbar() const { return scrollbar_.get(); }
  void set_Scrollbar(dfScrollbar* value);
  bool get_AnimateHover() const { return animateHover_; }
  void set_AnimateHover(bool value) { animateHover_ = value; }
  dfTextScaleMode get_TextScaleMode() const { return textScaleMode_; }
  void set_TextScaleMode(dfTextScaleMode value);
  int get_ItemAlignment() const { return itemAlignment_; }
  void set_ItemAlignment(int value);
  float get_ScrollPosition() const { return scrollPosition_; }
  // Limited to 0 .. (item height x count - visible height).
  void set_ScrollPosition(float value);
  int get_HoverIndex() const { return hoverIndex_; }

  void EnsureVisible(int index);
  float GetTextScaleMultiplier();

  void OnLocalize() override;
  void OnMouseEnter(dfMouseEventArgs* args) override;
  void OnMouseLeave(dfMouseEventArgs* args) override;
  void OnMouseMove(dfMouseEventArgs* args) override;
  void OnMouseWheel(dfMouseEventArgs* args) override;
  void OnMouseDown(dfMouseEventArgs* args) override;
  void OnMouseUp(dfMouseEventArgs* args) override;
  void OnKeyDown(dfKeyEventArgs* args) override;

  dfList<dfRenderData*>* GetRenderBuffers() override { return RenderMultiple(); }
  // The background buffer (background, hover, selection), then the text buffer.
  dfList<dfRenderData*>* RenderMultiple();
  void UpdateFontInfo() override;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  virtual void OnSelectedIndexChanged();
  virtual void OnItemClicked();

 private:
  float visibleHeight() const;
  void synchronizeScrollbar();
  void attachScrollbarEvents();
  void detachScrollbarEvents();
  void onScrollbarValueChanged(dfControl* control, float value);
  void onScrollbarGotFocus(dfControl* control, dfFocusEventArgs* args);
  // False when a handler destroyed the list.
  bool selectItemUnderMouse(dfMouseEventArgs* args);
  void updateItemHover(dfMouseEventArgs* args);
  void renderHover();
  void renderSelection();
  void renderItems();
  void renderItemSprite(const dfAtlasItem* sprite, float depth);
  void clipQuads(dfRenderData& buffer, int startIndex);
  void bindTextureRebuildCallback();
  // The localized value of each key.
  std::vector<std::u16string> localizedItems() const;

  engine::Ref<dfFontBase> font_;
  engine::RectOffset listPadding_{};
  int selectedIndex_ = -1;
  engine::Color32 itemTextColor_{255, 255, 255, 255};
  float itemTextScale_ = 1.0f;
  int itemHeight_ = 25;
  engine::RectOffset itemPadding_{};
  std::vector<std::u16string> items_;
  std::vector<std::u16string> itemKeys_;
  std::string itemHighlight_;
  std::string itemHover_;
  engine::Ref<dfScrollbar> scrollbar_;
  bool animateHover_ = false;
  dfTextScaleMode textScaleMode_ = dfTextScaleMode::None;
  int itemAlignment_ = 0;
  dfFontRebuildBinding fontBinding_;
  bool eventsAttached_ = false;
  engine::Ref<dfScrollbar> attachedScrollbar_;
  float scrollPosition_ = 0.0f;
  int hoverIndex_ = -1;
  float hoverTweenLocation_ = 0.0f;
  bool hoverGliding_ = false;
  engine::Vector2 touchStartPosition_{};
  engine::Vector2 startSize_{};
  dfRenderData* textRenderData_ = nullptr;
  dfList<dfRenderData*>* buffers_;
};
