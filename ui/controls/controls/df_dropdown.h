/*
 * Declares a control that keeps a selected index into two parallel string lists and hands a list
 * box to its open and close events. Settings for the popup, such as padding, scrollbar, item
 * height and sprites, are stored here rather than on the list box, because that object exists just
 * while the control is open. Private handlers receive the popup's events and the trigger button's
 * clicks. Drawing goes through RenderMultiple, which fills one buffer for the background and one
 * for the text.
 */
#pragma once
// dfDropdown: shows the selected entry of a list of strings; opened, it places a popup
// list box (a top-level control of its GUI manager, not a child) below or above itself,
// follows the popup's selection, joins the modal stack while a modal control is up, and
// closes the popup on a click outside, a focus change, Escape, Return, and a change of
// any property that shapes the list.
//
// Entry keys are kept apart from the shown entries, as the list box's items.
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/controls/controls/df_category_attribute.h"
#include "ui/controls/controls/df_listbox.h"
#include "ui/controls/df_scrollbar.h"
#include "ui/core/df_event_handlers.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_interactive_base.h"
#include "ui/text/fonts/df_font_rebuild_binding.h"
#include "ui/text/fonts/i_dynamic_font_user.h"
#include "ui/text/controls/df_text_shadow.h"

class dfFontBase;
class dfDropdown;

class dfDropdown : public dfInteractiveBase, public dfBufferListSource, public IDynamicFontUser, public dfTextShadow<dfDropdown> {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfdropdown"};
  // The numbers are written out, so anything that stores or casts the int depends on them: add new
  // positions at the end instead of reordering.
  enum class PopupListPosition : int { Below = 0, Above = 1, Automatic = 2 };
  // (drop-down, popup, overridden): a close handler that sets the flag takes the popup
  // over and disposes of it itself.
  using PopupEvent = engine::Event<dfDropdown*, dfListbox*, bool&>;

  // Shares its text with the list box's message, so a receiver that listens by name must look at
  // the sender to tell the two controls apart.
  static constexpr std::string_view kSelectedIndexChangedMessage = dfListbox::kSelectedIndexChangedMessage;
  static constexpr std::string_view kDropdownOpenMessage = "OnDropdownOpen";
  static constexpr std::string_view kDropdownCloseMessage = "OnDropdownClose";
  static constexpr std::string_view kPopupNameSuffix = " - Dropdown List";
  static dfCategoryAttribute GetCategoryAttribute() { return dfCategoryAttribute(dfCategoryAttribute::kBasicControls); }

  dfDropdown();
  // A default copy would duplicate the raw buffer pointers held at the end of the class, leaving
  // two controls that both count them as their own.
  dfDropdown(const dfDropdown&) = delete;
  dfDropdown& operator=(const dfDropdown&) = delete;
  ~dfDropdown() override;

  // The flag travels by reference, so the handlers of one invocation share it and a later handler
  // can overwrite what an earlier one set.
  PopupEvent DropdownOpen;
  PopupEvent DropdownClose;
  dfPropertyChangedEvent<int> SelectedIndexChanged;

  dfFontBase* get_Font();
  void set_Font(dfFontBase* value);
  int get_SelectedIndex() const { return selectedIndex_; }
  void set_SelectedIndex(int value);
  // The selected entry; std::out_of_range with no selection.
  const std::u16string& get_SelectedValue() const;
  void set_SelectedValue(std::u16string_view value);
  // The shown (localized) entries.
  const std::vector<std::u16string>& get_Items() const { return items_; }
  // Taken by value, so a caller can move a list in. References to single entries, such as the one
  // from get_SelectedValue, must not be kept across this call.
  void set_Items(std::vector<std::u16string> value);
  void AddItem(std::u16string_view item);
  dfControl* get_TriggerButton() const { return triggerButton_.get(); }
  void set_TriggerButton(dfControl* value);
  engine::Color32 get_DisabledTextColor() const { return disabledTextColor_; }
  void set_DisabledTextColor(engine::Color32 value);
  engine::Color32 get_TextColor() const { return textColor_; }
  void set_TextColor(engine::Color32 value);
  float get_TextScale() const { return textScale_; }
  void set_TextScale(float value);
  const engine::RectOffset& get_TextFieldPadding() const { return textFieldPadding_; }
  void set_TextFieldPadding(const engine::RectOffset& value);
  PopupListPosition get_ListPosition() const { return listPosition_; }
  void set_ListPosition(PopupListPosition value);
  int get_ListWidth() const { return listWidth_; }
  void set_ListWidth(int value) { listWidth_ = value; }
  int get_MaxListHeight() const { return maxListHeight_; }
  void set_MaxListHeight(int value);
  const engine::RectOffset& get_ListPadding() const { return listPadding_; }
  void set_ListPadding(const engine::RectOffset& value);
  dfScrollbar* get_ListScrollbar() const { return listScrollbar_.get(); }
  void set_ListScrollbar(dfScrollbar* value);
  int get_ItemHeight() const { return itemHeight_; }
  void set_ItemHeight(int value);
  const std::string& get_ItemHighlight() const { return itemHighlight_; }
  void set_ItemHighlight(std::string value);
  const std::string& get_ItemHover() const { return itemHover_; }
  void set_ItemHover(std::string value);
  const std::string& get_ListBackground() const { return listBackground_; }
  void set_ListBackground(std::string value);
  engine::Vector2 get_ListOffset() const { return listOffset_; }
  void set_ListOffset(engine::Vector2 value);
  bool get_OpenOnMouseDown() const { return openOnMouseDown_; }
  // Just stores the flag: nothing is redrawn and an open popup stays as it is.
  void set_OpenOnMouseDown(bool value) { openOnMouseDown_ = value; }
  bool get_OpenOnSpaceOrEnter() const { return openOnSpaceOrEnter_; }
  void set_OpenOnSpaceOrEnter(bool value) { openOnSpaceOrEnter_ = value; }
  // The open popup; null while closed.
  dfListbox* get_Popup() const { return popup_.get(); }

  void OpenPopup();
  void ClosePopup(bool allowOverride = true);
  engine::Vector2 CalculatePopupSize();
  // Needs the popup's height as input, so the size has to be settled before the position can be
  // worked out.
  engine::Vector3 CalculatePopupPosition(int popupHeight);

  void OnMouseDown(dfMouseEventArgs* args) override;
  void OnMouseWheel(dfMouseEventArgs* args) override;
  void OnKeyDown(dfKeyEventArgs* args) override;
  void OnLocalize() override;

  // The getter runs the render instead of returning a stored list, so a call to it is not a cheap
  // read.
  dfList<dfRenderData*>* GetRenderBuffers() override { return RenderMultiple(); }
  // The background buffer, then the selected entry's text.
  dfList<dfRenderData*>* RenderMultiple();
  void UpdateFontInfo() override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 protected:
  virtual void OnSelectedIndexChanged();

 private:
  void togglePopup();
  void checkForPopupClose();
  // The four popup handlers take the sender as dfControl*, the base type that control events
  // carry; code that needs the list box itself has to use popup_ or a cast.
  void onPopupSelectedIndexChanged(dfControl* list, int index);
  void onPopupItemClicked(dfControl* list, int index);
  void onPopupLeaveFocus(dfControl* list, dfFocusEventArgs* args);
  void onPopupKeyDown(dfControl* list, dfKeyEventArgs* args);
  void onTriggerClick(dfControl* control, dfMouseEventArgs* args);
  void attachTriggerEvents();
  void detachTriggerEvents();
  // Takes the list box as an argument, so it can work on a popup that popup_ has already let go
  // of.
  void detachPopupEvents(dfListbox* popup);
  void renderText();
  void bindTextureRebuildCallback();

  engine::Ref<dfFontBase> font_;
  // -1 means that nothing is selected, the state in which get_SelectedValue throws.
  int selectedIndex_ = -1;
  engine::Ref<dfControl> triggerButton_;
  engine::Color32 disabledTextColor_{127, 127, 127, 255};
  engine::Color32 textColor_{255, 255, 255, 255};
  float textScale_ = 1.0f;
  engine::RectOffset textFieldPadding_{};
  PopupListPosition listPosition_ = PopupListPosition::Below;
  int listWidth_ = 0;
  int maxListHeight_ = 200;
  engine::RectOffset listPadding_{};
  engine::Ref<dfScrollbar> listScrollbar_;
  int itemHeight_ = 25;
  std::string itemHighlight_;
  std::string itemHover_;
  std::string listBackground_;
  engine::Vector2 listOffset_{};
  std::vector<std::u16string> items_;
  // Parallel to items_: entry i is the key behind the shown text items_[i]. Both lists must grow,
  // shrink and be replaced together, or an index would name different entries in each.
  std::vector<std::u16string> itemKeys_;
  bool openOnMouseDown_ = true;
  bool openOnSpaceOrEnter_ = true;
  bool triggerSubscribed_ = false;
  // Held apart from triggerButton_, so that after the button is swapped the handlers can still be
  // removed from the control they were added to.
  engine::Ref<dfControl> subscribedTrigger_;
  dfFontRebuildBinding fontBinding_;
  engine::Ref<dfListbox> popup_;
  // Null until a buffer has been obtained, so code that releases it has to test it first.
  dfRenderData* textRenderData_ = nullptr;
  // Has no default value, unlike the pointer above, so the constructor has to set it before
  // anything reads it.
  dfList<dfRenderData*>* buffers_;
};
