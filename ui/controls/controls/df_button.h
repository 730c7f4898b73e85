#pragma once
// dfButton: a push button. A background sprite and colour and a caption colour follow a
// five-state machine (Default, Focus, Hover, Pressed, Disabled) driven by the pointer,
// the focus and the enabled flag. Buttons that name the same group reset each other
// when one is clicked (the tab strip's tabs are such buttons). The caption is drawn with
// a bitmap or dynamic font, localized, and re-wrapped by the game's word wrapper in
// languages that break by character.
//
// The caption's key and the shown caption are kept apart: assigning Text sets both, a
// language switch (OnLocalize) replaces only the shown caption.
#include <string>
#include <string_view>

#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/controls/controls/df_category_attribute.h"
#include "ui/core/df_event_handlers.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_interactive_base.h"
#include "ui/text/controls/df_text_control_enums.h"
#include "ui/text/fonts/df_font_rebuild_binding.h"
#include "ui/text/fonts/i_dynamic_font_user.h"
#include "ui/text/controls/df_text_shadow.h"

class dfFontBase;
class dfTextRenderer;

class dfButton : public dfInteractiveBase, public dfBufferListSource, public IDynamicFontUser, public dfTextShadow<dfButton> {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfbutton"};
  enum class ButtonState : int { Default = 0, Focus = 1, Hover = 2, Pressed = 3, Disabled = 4 };

  static constexpr std::string_view kStateChangedMessage = "OnButtonStateChanged";
  static constexpr std::string_view kGroupClickMessage = "OnButtonGroupClicked";
  static constexpr int kSpaceKeyCode = 32;
  // "No limit" for the renderer's maximum size while the button sizes itself.
  static constexpr float kUnlimited = 2147483648.0f;
  static dfCategoryAttribute GetCategoryAttribute() { return dfCategoryAttribute(dfCategoryAttribute::kBasicControls); }

  dfButton();
  dfButton(const dfButton&) = delete;
  dfButton& operator=(const dfButton&) = delete;
  ~dfButton() override;

  dfPropertyChangedEvent<ButtonState> ButtonStateChanged;

  ButtonState get_State() const { return state_; }
  void set_State(ButtonState value);
  const std::string& get_PressedSprite() const { return pressedSprite_; }
  void set_PressedSprite(std::string value);
  dfControl* get_ButtonGroup() const { return group_.get(); }
  void set_ButtonGroup(dfControl* value);
  bool get_AutoSize() const { return autoSize_; }
  void set_AutoSize(bool value);
  int get_TextAlignment() const { return autoSize_ ? 0 : textAlign_; }
  void set_TextAlignment(int value);
  dfVerticalAlignment get_VerticalAlignment() const { return vertAlign_; }
  void set_VerticalAlignment(dfVerticalAlignment value);
  engine::RectOffset& get_Padding() { return padding_; }
  void set_Padding(const engine::RectOffset& value);
  dfFontBase* get_Font();
  void set_Font(dfFontBase* value);
  // The shown caption.
  const std::u16string& get_Text() const { return text_; }
  void set_Text(std::u16string_view value);

  engine::Color32 get_TextColor() const { return textColor_; }
  void set_TextColor(engine::Color32 value) { storeColor(textColor_, value); }
  engine::Color32 get_HoverTextColor() const { return hoverTextColor_; }
  void set_HoverTextColor(engine::Color32 value) { storeColor(hoverTextColor_, value); }
  engine::Color32 get_PressedTextColor() const { return pressedTextColor_; }
  void set_PressedTextColor(engine::Color32 value) { storeColor(pressedTextColor_, value); }
  engine::Color32 get_FocusTextColor() const { return focusTextColor_; }
  void set_FocusTextColor(engine::Color32 value) { storeColor(focusTextColor_, value); }
  engine::Color32 get_DisabledTextColor() const { return disabledTextColor_; }
  void set_DisabledTextColor(engine::Color32 value) { storeColor(disabledTextColor_, value); }
  engine::Color32 get_NormalBackgroundColor() const { return normalBackgroundColor_; }
  void set_NormalBackgroundColor(engine::Color32 value) { storeColor(normalBackgroundColor_, value); }
  engine::Color32 get_HoverBackgroundColor() const { return hoverBackgroundColor_; }
  void set_HoverBackgroundColor(engine::Color32 value) { storeColor(hoverBackgroundColor_, value); }
  engine::Color32 get_PressedBackgroundColor() const { return pressedBackgroundColor_; }
  void set_PressedBackgroundColor(engine::Color32 value) { storeColor(pressedBackgroundColor_, value); }
  engine::Color32 get_FocusBackgroundColor() const { return focusBackgroundColor_; }
  void set_FocusBackgroundColor(engine::Color32 value) { storeColor(focusBackgroundColor_, value); }

  float get_TextScale() const { return textScale_; }
  void set_TextScale(float value);
  dfTextScaleMode get_TextScaleMode() const { return textScaleMode_; }
  void set_TextScaleMode(dfTextScaleMode value);
  bool get_WordWrap() const { return wordWrap_; }
  void set_WordWrap(bool value);
  bool get_ClickOnSpaceKey() const { return clickOnSpaceKey_; }
  void set_ClickOnSpaceKey(bool value) { clickOnSpaceKey_ = value; }

  // The caption colour of the current state (DisabledTextColor while not enabled).
  engine::Color32 GetTextColorForState();
  float GetTextScaleMultiplier();
  // A renderer of the button's font with every caption setting; null without a font.
  dfTextRenderer* ObtainRenderer();

  void OnMouseDown(dfMouseEventArgs* args) override;
  void OnMouseUp(dfMouseEventArgs* args) override;
  void OnMouseLeave(dfMouseEventArgs* args) override;
  void OnClick(dfMouseEventArgs* args) override;
  void OnKeyPress(dfKeyEventArgs* args) override;
  void OnEnterFocus(dfFocusEventArgs* args) override;
  void OnLeaveFocus(dfFocusEventArgs* args) override;
  void OnLocalize() override;
  void Invalidate() override;

  dfList<dfRenderData*>* GetRenderBuffers() override { return RenderMultiple(); }
  // The background buffer, then (with a dynamic font) the caption buffer.
  dfList<dfRenderData*>* RenderMultiple();
  void UpdateFontInfo() override { requestCharacterInfo(); }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The one place the state changes: sends the state message, raises ButtonStateChanged.
  virtual void OnButtonStateChanged(ButtonState value);
  void OnIsEnabledChanged() override;
  const dfAtlasItem* getBackgroundSprite() override;
  engine::Color32 getActiveColor() override;

 private:
  void storeColor(engine::Color32& field, engine::Color32 value) {
    field = value;
    Invalidate();
  }
  // Moves to `target` when it differs from the state. False when a handler destroyed
  // the button.
  bool changeState(ButtonState target);
  bool hasUsableFont();
  void autoSizeToText();
  // True when the caption went into its own buffer (a dynamic font); a bitmap font's
  // caption shares the background buffer.
  bool renderText();
  void requestCharacterInfo();
  void bindTextureRebuildCallback();
  // Shows `value` (already looked up) without touching the key.
  void showText(std::u16string value);

  engine::Ref<dfFontBase> font_;
  std::string pressedSprite_;
  ButtonState state_ = ButtonState::Default;
  engine::Ref<dfControl> group_;
  std::u16string text_;
  int textAlign_ = 1;
  dfVerticalAlignment vertAlign_ = dfVerticalAlignment::Middle;
  engine::Color32 normalBackgroundColor_{255, 255, 255, 255};
  engine::Color32 textColor_{255, 255, 255, 255};
  engine::Color32 hoverTextColor_{255, 255, 255, 255};
  engine::Color32 pressedTextColor_{255, 255, 255, 255};
  engine::Color32 focusTextColor_{255, 255, 255, 255};
  engine::Color32 disabledTextColor_{255, 255, 255, 255};
  engine::Color32 hoverBackgroundColor_{255, 255, 255, 255};
  engine::Color32 pressedBackgroundColor_{255, 255, 255, 255};
  engine::Color32 focusBackgroundColor_{255, 255, 255, 255};
  float textScale_ = 1.0f;
  dfTextScaleMode textScaleMode_ = dfTextScaleMode::None;
  bool wordWrap_ = false;
  engine::RectOffset padding_{};
  bool autoSize_ = false;
  bool clickOnSpaceKey_ = true;
  engine::Vector2 startSize_{};
  dfFontRebuildBinding fontBinding_;
  dfRenderData* textRenderData_ = nullptr;
  dfList<dfRenderData*>* renderDataBuffers_;
};
