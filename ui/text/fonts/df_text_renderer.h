#pragma once
// dfTextRenderer: lays one text out into a control's render data with the settings a
// control gives it. Renderers are pooled per font kind: obtain one from the font, set
// every setting you rely on, Measure and/or Render, read RenderedSize, then Dispose it
// (hold it in a Scoped so that a throwing render still returns it).
//
// Units: a font pixel is the font's own measure; a pixel is a font pixel times TextScale;
// world units (what vertices hold) are pixels times PixelRatio.
//
// Settings marked "kept" survive Reset: a pooled renderer keeps its previous user's values.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "ui/core/df_queue.h"
#include "ui/core/df_render_data.h"

class dfFontBase;

class dfTextRenderer {
 public:
  struct Disposer {
    void operator()(dfTextRenderer* renderer) const {
      if (renderer != nullptr) renderer->Dispose();
    }
  };
  // Disposes the renderer when it goes out of scope, also while an exception unwinds.
  using Scoped = std::unique_ptr<dfTextRenderer, Disposer>;
  // Each font kind keeps a first-in first-out pool of its released renderers (unbounded).
  using Pool = dfQueue<dfTextRenderer*>;

  virtual ~dfTextRenderer() = default;
  dfTextRenderer(const dfTextRenderer&) = delete;
  dfTextRenderer& operator=(const dfTextRenderer&) = delete;

  dfFontBase* get_Font() const { return Font_; }
  void set_Font(dfFontBase* value) { Font_ = value; }
  // Pixels the text may fill (kept).
  engine::Vector2 get_MaxSize() const { return MaxSize_; }
  void set_MaxSize(engine::Vector2 value) { MaxSize_ = value; }
  float get_PixelRatio() const { return PixelRatio_; }
  void set_PixelRatio(float value) { PixelRatio_ = value; }
  float get_TextScale() const { return TextScale_; }
  void set_TextScale(float value) { TextScale_ = value; }
  // Extra font pixels between the characters of a word.
  int get_CharacterSpacing() const { return CharacterSpacing_; }
  void set_CharacterSpacing(int value) { CharacterSpacing_ = value; }
  // Upper-left corner of the first line, in world units of the control (y up).
  engine::Vector3 get_Origin() const { return Origin_; }
  void set_Origin(engine::Vector3 value) { Origin_ = value; }
  // Colour and sprite tags take effect (markup tokenizer) or not (plain tokenizer).
  bool get_ProcessMarkup() const { return ProcessMarkup_; }
  void set_ProcessMarkup(bool value) { ProcessMarkup_ = value; }
  bool get_WordWrap() const { return WordWrap_; }
  void set_WordWrap(bool value) { WordWrap_ = value; }
  // Set by the controls; no renderer reads these two.
  bool get_LabelFlag() const { return LabelFlag_; }
  void set_LabelFlag(bool value) { LabelFlag_ = value; }
  bool get_DisabledLook() const { return DisabledLook_; }
  void set_DisabledLook(bool value) { DisabledLook_ = value; }
  // Inline sprites of the bitmap renderer keep the tag colour (else the default colour).
  bool get_PreserveSymbolColors() const { return PreserveSymbolColors_; }
  void set_PreserveSymbolColors(bool value) { PreserveSymbolColors_ = value; }
  // 0 left, 2 right, anything else centred.
  int get_TextAlignment() const { return TextAlignment_; }
  void set_TextAlignment(int value) { TextAlignment_ = value; }
  engine::Color32 get_DefaultColor() const { return DefaultColor_; }
  void set_DefaultColor(engine::Color32 value) { DefaultColor_ = value; }
  // When present, the lower two vertices of each glyph take it (a vertical gradient).
  std::optional<engine::Color32> get_BottomColor() const { return BottomColor_; }
  void set_BottomColor(std::optional<engine::Color32> value) { BottomColor_ = value; }
  // Alpha of every emitted vertex: the colours' own alpha never reaches the geometry.
  float get_Opacity() const { return Opacity_; }
  void set_Opacity(float value) { Opacity_ = value; }
  bool get_Outline() const { return Outline_; }
  void set_Outline(bool value) { Outline_ = value; }
  int get_OutlineSize() const { return OutlineSize_; }
  void set_OutlineSize(int value) { OutlineSize_ = value; }
  engine::Color32 get_OutlineColor() const { return OutlineColor_; }
  void set_OutlineColor(engine::Color32 value) { OutlineColor_ = value; }
  bool get_Shadow() const { return Shadow_; }
  void set_Shadow(bool value) { Shadow_ = value; }
  engine::Color32 get_ShadowColor() const { return ShadowColor_; }
  void set_ShadowColor(engine::Color32 value) { ShadowColor_ = value; }
  engine::Vector2 get_ShadowOffset() const { return ShadowOffset_; }
  void set_ShadowOffset(engine::Vector2 value) { ShadowOffset_ = value; }
  // Width of a tab in font pixels (kept).
  int get_TabSize() const { return TabSize_; }
  void set_TabSize(int value) { TabSize_ = value; }
  // Kept for the controls; a tab advances by TabSize only.
  const std::vector<int>* get_TabStops() const { return TabStops_; }
  void set_TabStops(const std::vector<int>* value) { TabStops_ = value; }
  // Pixels the last Render drew; set by the renderers.
  engine::Vector2 get_RenderedSize() const { return RenderedSize_; }
  void set_RenderedSize(engine::Vector2 value) { RenderedSize_ = value; }

  virtual int get_LineCount() const = 0;
  // Back to the font kind's pool with the working lists.
  virtual void Release() = 0;
  // One value per character, in world units.
  virtual std::vector<float> GetCharacterWidths(std::u16string_view text) = 0;
  // The pixel size Render would draw (widest line, sum of line heights).
  virtual engine::Vector2 Measure(std::u16string_view text) = 0;
  // Appends the text's geometry to `destination` and sets RenderedSize. The text must
  // stay alive and unchanged until the renderer is released.
  virtual void Render(std::u16string_view text, dfRenderData& destination) = 0;
  // Restores the settings that are not kept.
  virtual void Reset();

  void Dispose() { Release(); }

 protected:
  dfTextRenderer() = default;

  // A renderer from `pool` (one from `make` when the pool is empty), reset, set to `font`
  // and marked in use.
  static dfTextRenderer* ObtainFrom(Pool& pool, dfFontBase* font, dfTextRenderer* (*make)());
  // The first step of a release: false when the renderer is not in use (a second release
  // would queue it twice and hand one renderer to two controls); otherwise marks it
  // released and resets it. The kind then releases its working lists and calls ReturnTo.
  bool BeginRelease();
  // The last step: BottomColor cleared, and back into the pool.
  void ReturnTo(Pool& pool);

  // The colour with its alpha replaced by Opacity (0..1) as a byte, truncated.
  engine::Color32 ApplyOpacity(engine::Color32 color) const;
  // Component-wise product of the two colours taken as floats 0..1.
  static engine::Color32 Multiply(engine::Color32 a, engine::Color32 b);

 private:
  dfFontBase* Font_ = nullptr;
  engine::Vector2 MaxSize_{};
  float PixelRatio_ = 0.0f;
  float TextScale_ = 1.0f;
  int CharacterSpacing_ = 0;
  engine::Vector3 Origin_{};
  bool ProcessMarkup_ = false;
  bool WordWrap_ = false;
  bool LabelFlag_ = false;
  bool DisabledLook_ = false;
  bool PreserveSymbolColors_ = false;
  int TextAlignment_ = 0;
  engine::Color32 DefaultColor_{255, 255, 255, 255};
  std::optional<engine::Color32> BottomColor_;
  float Opacity_ = 1.0f;
  bool Outline_ = false;
  int OutlineSize_ = 0;
  engine::Color32 OutlineColor_{};
  bool Shadow_ = false;
  engine::Color32 ShadowColor_{};
  engine::Vector2 ShadowOffset_{};
  int TabSize_ = 0;
  const std::vector<int>* TabStops_ = nullptr;
  engine::Vector2 RenderedSize_{};
  bool inUse_ = false;
};
