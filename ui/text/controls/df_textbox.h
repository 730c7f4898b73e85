#pragma once
// dfTextbox: a one-line text entry. Text comes from the on-screen keyboard (on the
// desktop, the window's typed text through engine::TouchScreenKeyboard); the pointer
// places the cursor, drags a selection and selects words or the whole text; the cursor
// blinks while focused; a password field shows a mask. Keys other than Tab never edit:
// they only travel as key events.
//
// Rendering (df_textbox_render.cpp): the text scrolled to keep the cursor in view,
// shifted for centre and right alignment, with the selection or the cursor as a sprite
// quad in the background buffer, and the pointer mapped back to a character.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/touch_screen_keyboard.h"
#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/rect_offset.h"
#include "engine/routine.h"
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

// When a text box opens the on-screen keyboard by itself.
enum class dfMobileKeyboardTrigger : int { Manual = 0, ShowOnFocus = 1, ShowOnClick = 2 };

class dfTextbox : public dfInteractiveBase, public dfBufferListSource, public IDynamicFontUser, public dfTextShadow<dfTextbox> {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dftextbox"};
  // The label's message name: listeners of either hear the same thing.
  static constexpr std::string_view kTextChangedMessage = "OnTextChanged";
  static constexpr std::string_view kSubmitMessage = "OnTextSubmitted";
  static constexpr std::string_view kCancelMessage = "OnTextCancelled";
  static constexpr std::u16string_view kDefaultPasswordCharacter = u"*";
  // A one-line box cannot show a line break: one assigned becomes a space.
  static constexpr char16_t kLineBreak = u'\n';
  static constexpr char16_t kLineBreakReplacement = u' ';
  static constexpr int kDefaultMaxLength = 1024;
  static constexpr engine::Vector2 kEnabledDefaultSize{100.0f, 20.0f};
  // A press this soon after gaining the focus, or after a double click, is part of it.
  static constexpr float kClickAfterFocusSeconds = 0.25f;
  static constexpr float kWordSelectAfterFocusSeconds = 0.5f;
  static dfCategoryAttribute GetCategoryAttribute() { return dfCategoryAttribute(dfCategoryAttribute::kBasicControls); }

  dfTextbox();
  dfTextbox(const dfTextbox&) = delete;
  dfTextbox& operator=(const dfTextbox&) = delete;
  ~dfTextbox() override;

  dfPropertyChangedEvent<bool> ReadOnlyChanged;
  dfPropertyChangedEvent<std::u16string> PasswordCharacterChanged;
  dfPropertyChangedEvent<std::u16string> TextChanged;
  dfPropertyChangedEvent<std::u16string> TextSubmitted;
  dfPropertyChangedEvent<std::u16string> TextCancelled;

  dfFontBase* get_Font();
  void set_Font(dfFontBase* value);
  int get_SelectionStart() const { return selectionStart_; }
  void set_SelectionStart(int value);
  int get_SelectionEnd() const { return selectionEnd_; }
  void set_SelectionEnd(int value);
  int get_SelectionLength() const { return selectionEnd_ - selectionStart_; }
  std::u16string get_SelectedText() const;
  bool get_SelectOnFocus() const { return selectOnFocus_; }
  void set_SelectOnFocus(bool value) { selectOnFocus_ = value; }
  engine::RectOffset& get_Padding() { return padding_; }
  void set_Padding(const engine::RectOffset& value);
  bool get_IsPasswordField() const { return isPasswordField_; }
  void set_IsPasswordField(bool value);
  const std::u16string& get_PasswordCharacter() const { return passwordCharacter_; }
  // The first character of a non-empty value; an empty one is ignored.
  void set_PasswordCharacter(std::u16string_view value);
  float get_CursorBlinkTime() const { return cursorBlinkTime_; }
  void set_CursorBlinkTime(float value) { cursorBlinkTime_ = value; }
  int get_CursorWidth() const { return cursorWidth_; }
  void set_CursorWidth(int value) { cursorWidth_ = value; }
  int get_CursorIndex() const { return cursorIndex_; }
  void set_CursorIndex(int value) { SetCursorPosition(value); }
  bool get_ReadOnly() const { return readOnly_; }
  void set_ReadOnly(bool value);
  const std::u16string& get_Text() const { return text_; }
  void set_Text(std::u16string_view value);
  engine::Color32 get_TextColor() const { return textColor_; }
  void set_TextColor(engine::Color32 value);
  engine::Color32 get_SelectionBackgroundColor() const { return selectionBackground_; }
  void set_SelectionBackgroundColor(engine::Color32 value);
  engine::Color32 get_CursorColor() const { return cursorColor_; }
  void set_CursorColor(engine::Color32 value);
  const std::string& get_SelectionSprite() const { return selectionSprite_; }
  void set_SelectionSprite(std::string value);
  float get_TextScale() const { return textScale_; }
  void set_TextScale(float value);
  dfTextScaleMode get_TextScaleMode() const { return textScaleMode_; }
  void set_TextScaleMode(dfTextScaleMode value);
  int get_MaxLength() const { return maxLength_; }
  void set_MaxLength(int value);
  int get_TextAlignment() const { return textAlign_; }
  void set_TextAlignment(int value);
  // Set in the scene: Tab is typed into the box instead of moving the focus.
  bool get_AcceptsTab() const { return acceptsTab_; }
  void set_AcceptsTab(bool value) { acceptsTab_ = value; }

  bool get_UseMobileKeyboard() const { return useMobileKeyboard_; }
  void set_UseMobileKeyboard(bool value) { useMobileKeyboard_ = value; }
  engine::TouchScreenKeyboardType get_MobileKeyboardType() const { return mobileKeyboardType_; }
  void set_MobileKeyboardType(engine::TouchScreenKeyboardType value) { mobileKeyboardType_ = value; }
  bool get_MobileAutoCorrect() const { return mobileAutoCorrect_; }
  void set_MobileAutoCorrect(bool value) { mobileAutoCorrect_ = value; }
  bool get_MobileHideInputField() const { return mobileHideInputField_; }
  void set_MobileHideInputField(bool value) { mobileHideInputField_ = value; }
  dfMobileKeyboardTrigger get_MobileKeyboardTrigger() const { return mobileKeyboardTrigger_; }
  void set_MobileKeyboardTrigger(dfMobileKeyboardTrigger value) { mobileKeyboardTrigger_ = value; }

  // The one keyboard open for any text box; null while none is.
  static engine::TouchScreenKeyboard* get_MobileKeyboard() { return mobileKeyboard_.get(); }
  bool get_IsCursorShown() const { return cursorShown_; }
  int get_ScrollIndex() const { return scrollIndex_; }
  float get_LeftOffset() const { return leftOffset_; }
  const std::vector<float>& get_CharacterWidths() const { return charWidths_; }

  void SelectAll();
  void SelectToEnd();
  void MoveToEnd();
  void ClearSelection();
  void SelectWordAtIndex(int index);
  void SetCursorPosition(int index);
  // What the box shows: the text, or the mask of a password field.
  std::u16string GetDisplayText() const;
  float GetTextScaleMultiplier();
  // The character under the pointer, from the widths of the last layout.
  int GetCharIndexOfMouse(const dfMouseEventArgs& args);

  void OnTabKeyPressed(dfKeyEventArgs* args) override;
  void OnKeyPress(dfKeyEventArgs* args) override;
  void OnKeyDown(dfKeyEventArgs* args) override;
  void OnClick(dfMouseEventArgs* args) override;
  void OnEnterFocus(dfFocusEventArgs* args) override;
  void OnLeaveFocus(dfFocusEventArgs* args) override;
  void OnDoubleClick(dfMouseEventArgs* args) override;
  void OnMouseDown(dfMouseEventArgs* args) override;
  void OnMouseMove(dfMouseEventArgs* args) override;

  dfList<dfRenderData*>* GetRenderBuffers() override { return RenderMultiple(); }
  // The background buffer (with the selection or cursor), then the text buffer.
  dfList<dfRenderData*>* RenderMultiple();
  void UpdateFontInfo() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  virtual void OnTextChanged();
  virtual void OnReadOnlyChanged();
  virtual void OnPasswordCharacterChanged();
  virtual void OnSubmit();
  virtual void OnCancel();

 private:
  bool acceptsPointer(const dfMouseEventArgs& args) const;
  void deleteSelection();
  void processKeyPress(dfKeyEventArgs* args);
  void openKeyboard();
  engine::Routine blinkCursor();
  void bindTextureRebuildCallback();
  // Rendering.
  void renderText();
  void renderSelection();
  void renderCursor();
  void addQuadIndices();
  const engine::RectOffset& getSelectionPadding();

  engine::Ref<dfFontBase> font_;
  bool acceptsTab_ = false;
  bool isPasswordField_ = false;
  std::u16string passwordCharacter_{kDefaultPasswordCharacter};
  bool readOnly_ = false;
  std::u16string text_;
  engine::Color32 textColor_{255, 255, 255, 255};
  engine::Color32 selectionBackground_{0, 105, 210, 255};
  engine::Color32 cursorColor_{255, 255, 255, 255};
  std::string selectionSprite_;
  float textScale_ = 1.0f;
  dfTextScaleMode textScaleMode_ = dfTextScaleMode::None;
  engine::RectOffset padding_{};
  float cursorBlinkTime_ = 0.45f;
  int cursorWidth_ = 1;
  int maxLength_ = kDefaultMaxLength;
  bool selectOnFocus_ = false;
  bool useMobileKeyboard_ = false;
  engine::TouchScreenKeyboardType mobileKeyboardType_ = engine::TouchScreenKeyboardType::Default;
  bool mobileAutoCorrect_ = false;
  bool mobileHideInputField_ = false;
  dfMobileKeyboardTrigger mobileKeyboardTrigger_ = dfMobileKeyboardTrigger::Manual;
  int textAlign_ = 0;
  engine::Vector2 startSize_{};
  int selectionStart_ = 0;
  int selectionEnd_ = 0;
  int mouseSelectionAnchor_ = 0;
  int scrollIndex_ = 0;
  int cursorIndex_ = 0;
  float leftOffset_ = 0.0f;
  bool cursorShown_ = false;
  std::vector<float> charWidths_;
  float whenGotFocus_ = 0.0f;
  std::u16string undoText_;
  float tripleClickTimer_ = 0.0f;
  dfFontRebuildBinding fontBinding_;
  dfRenderData* textRenderData_ = nullptr;
  dfList<dfRenderData*>* renderDataBuffers_;

  static inline std::shared_ptr<engine::TouchScreenKeyboard> mobileKeyboard_;
};
