#pragma once
// dfLabel: one string drawn with a bitmap or dynamic font over an optional background
// sprite. The shown text is the current language's value of the label's localization key,
// re-wrapped by the game's word wrapper in languages that break by character; auto-size
// and auto-height make the control follow the measured text.
//
// The key and the shown text are kept apart: assigning Text sets both, a language switch
// (OnLocalize) replaces only the shown text, so every switch looks the authored key up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color32.h"
#include "engine/render/rect_offset.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/core/df_control.h"
#include "ui/core/df_event_handlers.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/controls/df_text_control_enums.h"
#include "ui/text/fonts/i_dynamic_font_user.h"
#include "ui/text/controls/df_text_shadow.h"

class dfAtlas;
class dfFontBase;
class dfTextRenderer;
namespace engine {
class Font;
}

class dfLabel : public dfControl, public dfBufferListSource, public IDynamicFontUser, public dfTextShadow<dfLabel> {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dflabel"};
  // Sent to the components of the label's object after every text change.
  static constexpr std::string_view kTextChangedMessage = "OnTextChanged";
  static constexpr std::u16string_view kDefaultText = u"Label";
  // Written into a text, these stand for a tab and a line break.
  static constexpr std::u16string_view kTabLiteral = u"\\t";
  static constexpr std::u16string_view kLineBreakLiteral = u"\\n";
  // The size a label of size zero takes when enabled, and when an empty text is measured.
  static constexpr engine::Vector2 kEnabledDefaultSize{150.0f, 25.0f};
  static constexpr engine::Vector2 kEmptyDefaultSize{150.0f, 24.0f};
  // "No limit" for the renderer's maximum size.
  static constexpr float kUnlimited = 2147483648.0f;

  dfLabel();
  dfLabel(const dfLabel&) = delete;
  dfLabel& operator=(const dfLabel&) = delete;
  ~dfLabel() override;

  dfPropertyChangedEvent<std::u16string> TextChanged;

  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  dfFontBase* get_Font();
  void set_Font(dfFontBase* value);
  const std::string& get_BackgroundSprite() const { return backgroundSprite_; }
  void set_BackgroundSprite(std::string value);
  engine::Color32 get_BackgroundColor() const { return backgroundColor_; }
  void set_BackgroundColor(engine::Color32 value);
  float get_TextScale() const { return textScale_; }
  void set_TextScale(float value);
  dfTextScaleMode get_TextScaleMode() const { return textScaleMode_; }
  void set_TextScaleMode(dfTextScaleMode value);
  int get_CharacterSpacing() const { return charSpacing_; }
  void set_CharacterSpacing(int value);
  bool get_PreserveSymbolColors() const { return preserveSymbolColors_; }
  void set_PreserveSymbolColors(bool value);
  bool get_ProcessMarkup() const { return processMarkup_; }
  void set_ProcessMarkup(bool value);
  bool get_ShowGradient() const { return enableGradient_; }
  void set_ShowGradient(bool value);
  engine::Color32 get_BottomColor() const { return bottomColor_; }
  void set_BottomColor(engine::Color32 value);
  const std::u16string& get_Text() const { return text_; }
  void set_Text(std::u16string_view value);
  bool get_AutoSize() const { return autoSize_; }
  void set_AutoSize(bool value);
  bool get_AutoHeight() const { return autoHeight_ && !autoSize_; }
  void set_AutoHeight(bool value);
  bool get_WordWrap() const { return wordWrap_; }
  void set_WordWrap(bool value);
  int get_TextAlignment() const { return align_; }
  void set_TextAlignment(int value);
  dfVerticalAlignment get_VerticalAlignment() const { return vertAlign_; }
  void set_VerticalAlignment(dfVerticalAlignment value);
  bool get_Outline() const { return outline_; }
  void set_Outline(bool value);
  int get_OutlineSize() const { return outlineWidth_; }
  void set_OutlineSize(int value);
  engine::Color32 get_OutlineColor() const { return outlineColor_; }
  void set_OutlineColor(engine::Color32 value);
  engine::RectOffset& get_Padding() { return padding_; }
  void set_Padding(const engine::RectOffset& value);
  int get_TabSize() const { return tabSize_; }
  void set_TabSize(int value);
  std::vector<int>& get_TabStops() { return tabStops_; }

  // The effective text scale's factor: 1 unless a scale mode is set and the game plays.
  float GetTextScaleMultiplier();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void OnLocalize() override;
  engine::Vector2 CalculateMinimumSize() override;
  void Invalidate() override;
  dfList<dfRenderData*>* GetRenderBuffers() override { return RenderMultiple(); }
  // The background buffer, then the text buffer; rebuilt only when invalidated.
  dfList<dfRenderData*>* RenderMultiple();
  void UpdateFontInfo() override;

  // A renderer of the label's font with every setting of the label; null without a font.
  dfTextRenderer* ObtainRenderer();

 protected:
  virtual void OnTextChanged();
  virtual void RenderBackground();

 private:
  bool hasUsableFont();
  void requestCharacterInfo();
  void onFontTextureRebuilt(engine::Font* font);
  void bindTextureRebuildCallback();
  void unbindTextureRebuildCallback();
  // Shows `value` (already looked up) without touching the key.
  void showText(std::u16string value);
  engine::Vector2 maximumTextSize();

  engine::Ref<dfAtlas> atlas_;
  engine::Ref<dfFontBase> font_;
  std::string backgroundSprite_;
  engine::Color32 backgroundColor_{255, 255, 255, 255};
  bool autoSize_ = false;
  bool autoHeight_ = false;
  bool wordWrap_ = false;
  std::u16string text_{kDefaultText};
  engine::Color32 bottomColor_{255, 255, 255, 255};
  int align_ = 0;
  dfVerticalAlignment vertAlign_ = dfVerticalAlignment::Top;
  float textScale_ = 1.0f;
  dfTextScaleMode textScaleMode_ = dfTextScaleMode::None;
  int charSpacing_ = 0;
  bool preserveSymbolColors_ = false;
  bool processMarkup_ = false;
  bool outline_ = false;
  int outlineWidth_ = 1;
  bool enableGradient_ = false;
  engine::Color32 outlineColor_{0, 0, 0, 255};
  engine::RectOffset padding_{};
  int tabSize_ = 48;
  std::vector<int> tabStops_;
  engine::Vector2 startSize_{};
  bool isFontCallbackAssigned_ = false;
  engine::Ref<engine::Font> boundFont_;
  dfRenderData* textRenderData_ = nullptr;
  dfList<dfRenderData*>* renderDataBuffers_;
};
