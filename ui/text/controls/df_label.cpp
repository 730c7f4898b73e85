/*
 * Draws one string over an optional background sprite into two render buffers and, when asked,
 * sizes the control to the text. Changing a property such as the padding ends in Invalidate, which
 * marks the control for redrawing and measures the text at once where the size depends on it;
 * RenderMultiple later rebuilds the buffers. Measuring and drawing both take their renderer from
 * ObtainRenderer, so they work with the same settings. New text from set_Text or OnLocalize meets
 * in showText, and OnTextChanged then wraps it, invalidates and notifies. The listener for font
 * texture rebuilds is bound after a font is stored and unbound before it is replaced.
 */
#include "ui/text/controls/df_label.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/application.h"
#include "engine/math/mathf.h"
#include "engine/reflection.h"
#include "engine/render/font.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_game_hooks.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/df_rect_offset_extensions.h"
#include "ui/core/df_vector_extensions.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/df_dynamic_font_renderer.h"
#include "ui/text/fonts/df_font_base.h"
#include "ui/text/fonts/df_font_tracker.h"
#include "ui/text/fonts/df_text_renderer.h"
#include "ui/text/controls/df_text_control_support.h"

ENGINE_REFLECT(dfLabel, dfControl) {
  r.Event("TextChanged", &dfLabel::TextChanged);
  r.Property("Text", &dfLabel::get_Text, &dfLabel::set_Text);
}

namespace {

using engine::Vector2;
using engine::Vector3;

// The word wrapper's balanced mode: lines of even length read best in a narrow label.
constexpr int kBalancedWrap = 1;

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, as it would match at every new position and the loop
// would not end.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  std::size_t at = text.find(from);
  while (at != std::u16string::npos) {
    text.replace(at, from.size(), to);
    at = text.find(from, at + to.size());
  }
}

// Compares the squared length with the smallest positive float, so in effect only a zero size
// passes, along with sides so tiny that their squares underflow.
bool IsZeroSize(Vector2 size) { return size.x * size.x + size.y * size.y <= std::numeric_limits<float>::denorm_min(); }

// Added to the measured text to get the control's size, and taken off the control's size to get
// the room for the text.
Vector2 PaddingSize(const engine::RectOffset& p) {
  return Vector2(static_cast<float>(p.horizontal()), static_cast<float>(p.vertical()));
}

}  // namespace

dfLabel::dfLabel() : renderDataBuffers_(dfList<dfRenderData*>::Obtain()) {}

// The listener goes first, so a later texture rebuild cannot call into a dead label. The text
// buffer exists only after a first render, hence the null check; the list was obtained in the
// constructor.
dfLabel::~dfLabel() {
  unbindTextureRebuildCallback();
  if (textRenderData_ != nullptr) textRenderData_->Release();
  renderDataBuffers_->Release();
}

// [properties] -------------------------------------------------------------------------

dfAtlas* dfLabel::get_Atlas() { return dfSprite::AtlasOrDefault(*this, atlas_); }

void dfLabel::set_Atlas(dfAtlas* value) { dfSprite::StoreAtlas(*this, atlas_, value); }

dfFontBase* dfLabel::get_Font() { return dfFontOrDefault(*this, font_); }

// Binding reads font_, so it has to follow the store. Unbinding works from boundFont_ and still
// finds the old font.
void dfLabel::set_Font(dfFontBase* value) {
  if (value == font_.get()) return;
  unbindTextureRebuildCallback();
  font_ = value;
  bindTextureRebuildCallback();
  Invalidate();
}

void dfLabel::set_BackgroundSprite(std::string value) {
  if (value == backgroundSprite_) return;
  backgroundSprite_ = std::move(value);
  Invalidate();
}

void dfLabel::set_BackgroundColor(engine::Color32 value) {
  if (value == backgroundColor_) return;
  backgroundColor_ = value;
  Invalidate();
}

void dfLabel::set_TextScale(float value) {
  if (dfStoreTextScale(textScale_, value, get_Font())) Invalidate();
}

void dfLabel::set_TextScaleMode(dfTextScaleMode value) {
  textScaleMode_ = value;
  Invalidate();
}

// Clamped before the comparison: -3 on a label already at 0 becomes 0 and causes no redraw.
void dfLabel::set_CharacterSpacing(int value) {
  value = std::max(0, value);
  if (value == charSpacing_) return;
  charSpacing_ = value;
  Invalidate();
}

// The flags all follow one rule: store a different value, then redraw.
#define DF_LABEL_FLAG_SETTER(Name, field) \
  void dfLabel::set_##Name(bool value) {  \
    if (value == field) return;           \
    field = value;                        \
    Invalidate();                         \
  }
DF_LABEL_FLAG_SETTER(PreserveSymbolColors, preserveSymbolColors_)
DF_LABEL_FLAG_SETTER(ProcessMarkup, processMarkup_)
DF_LABEL_FLAG_SETTER(ShowGradient, enableGradient_)
DF_LABEL_FLAG_SETTER(WordWrap, wordWrap_)
DF_LABEL_FLAG_SETTER(Outline, outline_)
#undef DF_LABEL_FLAG_SETTER

void dfLabel::set_BottomColor(engine::Color32 value) {
  if (value == bottomColor_) return;
  bottomColor_ = value;
  OnColorChanged();
}

// Written-out tabs and line breaks are converted first, so the stored key and the lookup both use
// the real characters. The four characters a, backslash, n, b become three: a, line break, b.
void dfLabel::set_Text(std::u16string_view value) {
  std::u16string text(value);
  ReplaceAll(text, kTabLiteral, u"\t");
  ReplaceAll(text, kLineBreakLiteral, u"\n");
  // Against the shown text: assigning what is on screen changes nothing.
  if (text == text_) return;
  dfFontTracker::Invalidate(get_Font());
  set_LocalizationKey(text);
  showText(getLocalizedValue(text));
}

// text_ has to be in place before OnTextChanged, which wraps, measures and announces it.
void dfLabel::showText(std::u16string value) {
  text_ = std::move(value);
  OnTextChanged();
}

// Auto-size and auto-height exclude each other: turning one on clears the other, turning one off
// leaves the other alone. Both flags must be settled before Invalidate, which measures by them.
void dfLabel::set_AutoSize(bool value) {
  if (value == autoSize_) return;
  if (value) autoHeight_ = false;
  autoSize_ = value;
  Invalidate();
}

void dfLabel::set_AutoHeight(bool value) {
  if (value == autoHeight_) return;
  if (value) autoSize_ = false;
  autoHeight_ = value;
  Invalidate();
}

void dfLabel::set_TextAlignment(int value) {
  if (value == align_) return;
  align_ = value;
  Invalidate();
}

void dfLabel::set_VerticalAlignment(dfVerticalAlignment value) {
  if (value == vertAlign_) return;
  vertAlign_ = value;
  Invalidate();
}

void dfLabel::set_OutlineSize(int value) {
  value = std::max(0, value);
  if (value == outlineWidth_) return;
  outlineWidth_ = value;
  Invalidate();
}

void dfLabel::set_OutlineColor(engine::Color32 value) {
  if (value == outlineColor_) return;
  outlineColor_ = value;
  Invalidate();
}

// ConstrainPadding changes its argument, so it gets a copy. Editing the padding through the
// reference from get_Padding bypasses both this constraint and the redraw.
void dfLabel::set_Padding(const engine::RectOffset& value) {
  engine::RectOffset constrained = value;
  dfRectOffsetExtensions::ConstrainPadding(constrained);
  if (constrained == padding_) return;
  padding_ = constrained;
  Invalidate();
}

void dfLabel::set_TabSize(int value) {
  value = std::max(0, value);
  if (value == tabSize_) return;
  tabSize_ = value;
  Invalidate();
}

float dfLabel::GetTextScaleMultiplier() { return dfTextScaleMultiplier(textScaleMode_, autoSize_, *this, startSize_.y); }

// [text] -------------------------------------------------------------------------------

void dfLabel::OnTextChanged() {
  if (dfGameHooks::CharacterWrapActive()) {
    if (dfFontBase* font = get_Font()) {
      // Estimates the characters per line by taking each one as wide as the scaled font size:
      // scale 1.5 and font size 20 give 30 pixels, so a width of 200 holds 6. A character size of
      // 0 skips the wrap and the division.
      const int characterSize = engine::Mathf::CeilToInt(textScale_ * static_cast<float>(font->get_FontSize()));
      if (characterSize > 0) {
        const int lineLength = static_cast<int>(get_Size().x / static_cast<float>(characterSize));
        text_ = dfGameHooks::get_Instance()->WrapText(text_, lineLength, kBalancedWrap);
      }
    }
  }
  // Comes before the notifications, so listeners that read the size of an auto-sized label get the
  // one that fits the new text.
  Invalidate();
  // A handler of the message may destroy the label, so the guard is tested before the TextChanged
  // member is touched.
  const dfLivenessGuard guard(this);
  Signal(kTextChangedMessage, engine::Value(this), engine::Value(text_));
  if (!guard) return;
  TextChanged.Invoke(this, text_);
}

void dfLabel::OnLocalize() {
  // A label whose text was never assigned in code shows its authored text as the key.
  if (get_LocalizationKey().empty()) set_LocalizationKey(text_);
  std::u16string value = getLocalizedValue(get_LocalizationKey());
  // text_ may have been altered by the word wrapper, so even an unchanged translation can differ
  // here; it is then shown and wrapped afresh.
  if (value == text_) return;
  dfFontTracker::Invalidate(get_Font());
  showText(std::move(value));
}

// [size] -------------------------------------------------------------------------------

bool dfLabel::hasUsableFont() { return dfIsUsableFont(get_Font()); }

// Neither side goes below three quarters of the scaled font size: scale 2 and font size 16 give
// 24. The base minimum wins where it is larger.
engine::Vector2 dfLabel::CalculateMinimumSize() {
  const Vector2 base = dfControl::CalculateMinimumSize();
  if (!hasUsableFont()) return base;
  const float m = textScale_ * static_cast<float>(get_Font()->get_FontSize()) * 0.75f;
  return Vector2(std::max(base.x, m), std::max(base.y, m));
}

// Fits the control to its text right away, so code that reads the size after a change need not
// wait for a render. A label with a fixed, non-zero size stops after the base call, as does one
// without a usable font or a manager.
void dfLabel::Invalidate() {
  dfControl::Invalidate();
  if (!hasUsableFont() || GetManager() == nullptr) return;
  const Vector2 size = get_Size();
  const bool zero = IsZeroSize(size);
  if (!autoSize_ && !autoHeight_ && !zero) return;
  dfFontBase* font = get_Font();

  if (text_.empty()) {
    // Empty text has nothing to measure. A zero size takes the default, and an automatic size
    // becomes one scaled line high while the width stays: scale 1.5 and line height 21 give 31.5,
    // so 32.
    Vector2 next = zero ? kEmptyDefaultSize : size;
    if (autoSize_ || autoHeight_) {
      next.y = static_cast<float>(engine::Mathf::CeilToInt(textScale_ * static_cast<float>(font->get_LineHeight())));
    }
    if (next != size) {
      SuspendLayout();
      set_Size(next);
      ResumeLayout();
    }
    return;
  }

  const Vector2 measured = dfVectorExtensions::RoundToInt(dfMeasureText(ObtainRenderer(), text_));
  const Vector2 padding = PaddingSize(padding_);
  // A zero size is treated like auto-size, so such a label gets its first size from its text.
  // Measured (80, 20) with padding (10, 4) gives (90, 24).
  if (autoSize_ || zero) {
    storeSizeUnchecked(measured + padding);
  } else if (get_AutoHeight()) {
    storeSizeUnchecked(Vector2(size.x, measured.y + padding.y));
  }
  // `size` still holds the size from before the store. A change shorter than one pixel raises no
  // event: (0.6, 0.6) has a squared length of 0.72.
  if ((get_Size() - size).sqrMagnitude() >= 1.0f) raiseSizeChangedEvent();
}

// [render] -----------------------------------------------------------------------------

engine::Vector2 dfLabel::maximumTextSize() {
  const Vector2 size = get_Size();
  const Vector2 padding = PaddingSize(padding_);
  // The text must not be limited by the size it is about to determine, so only the control's
  // maximum counts, and a side of 0 or less means no limit: (300, 0) gives 300 by unlimited.
  if (autoSize_ || IsZeroSize(size)) {
    const Vector2 limit = get_MaximumSize();
    return Vector2(limit.x > 0.0f ? limit.x : kUnlimited, limit.y > 0.0f ? limit.y : kUnlimited);
  }
  if (get_AutoHeight()) return Vector2(size.x - padding.x, kUnlimited);
  return size - padding;
}

// A setting that affects the layout must be passed on here to count for both measuring and
// drawing. The tab stops are handed over by address, so the label has to outlive the renderer's
// use of them.
dfTextRenderer* dfLabel::ObtainRenderer() {
  dfFontBase* font = get_Font();
  if (font == nullptr) return nullptr;
  const float p2u = PixelsToUnits();
  const Vector3 origin = dfPaddedTextOrigin(*this, padding_);

  dfTextRenderer* renderer = font->ObtainRenderer();
  renderer->set_WordWrap(wordWrap_);
  renderer->set_MaxSize(maximumTextSize());
  renderer->set_PixelRatio(p2u);
  renderer->set_TextScale(textScale_ * GetTextScaleMultiplier());
  renderer->set_CharacterSpacing(charSpacing_);
  renderer->set_Origin(origin);
  renderer->set_LabelFlag(true);
  renderer->set_TabSize(tabSize_);
  renderer->set_TabStops(&tabStops_);
  // Under auto-size the maximum width can be kUnlimited, which leaves no real width to align
  // against, so 0 is passed whatever align_ holds.
  renderer->set_TextAlignment(autoSize_ ? 0 : align_);
  renderer->set_PreserveSymbolColors(preserveSymbolColors_);
  renderer->set_ProcessMarkup(processMarkup_);
  const bool enabled = get_IsEnabled();
  renderer->set_DefaultColor(enabled ? get_Color() : get_DisabledColor());
  renderer->set_BottomColor(enableGradient_ ? std::optional<engine::Color32>(bottomColor_) : std::nullopt);
  renderer->set_DisabledLook(!enabled);
  renderer->set_Opacity(CalculateOpacity());
  renderer->set_Outline(outline_);
  renderer->set_OutlineSize(outlineWidth_);
  renderer->set_OutlineColor(outlineColor_);
  ApplyShadow(*renderer);
  dfFinishTextRenderer(*renderer, get_Atlas(), renderData_, text_, origin, get_Size().y, padding_.vertical(),
                       vertAlign_);
  return renderer;
}

dfList<dfRenderData*>* dfLabel::RenderMultiple() {
  // With nothing invalidated the vertices stay as they are and only the matrix is refreshed, so
  // moving a label needs no new text layout.
  if (!get_IsControlInvalidated() && (renderData_ != nullptr || textRenderData_ != nullptr)) {
    const engine::Matrix4x4 matrix = transform()->localToWorldMatrix();
    for (dfRenderData* buffer : *renderDataBuffers_) buffer->Transform = matrix;
    return renderDataBuffers_;
  }
  dfAtlas* atlas = get_Atlas();
  dfFontBase* font = get_Font();
  // This exit lies before Done, so the control stays marked and is rebuilt once it has an atlas
  // and a font and is visible.
  if (atlas == nullptr || font == nullptr || !get_IsVisibleSelf()) return nullptr;

  // Handlers of the size events below may destroy the label.
  const dfLivenessGuard guard(this);
  // Clears the dirty mark on every later way out, exceptions included, unless the label has died.
  // It runs last, so marks set by the resizing below are cleared too.
  struct Done {
    dfLabel& label;
    const dfLivenessGuard& guard;
    ~Done() {
      if (guard) label.clearRenderDataDirty();
    }
  } done{*this, guard};

  if (renderData_ == nullptr) renderData_ = dfRenderData::Obtain();
  if (textRenderData_ == nullptr) textRenderData_ = dfRenderData::Obtain();
  renderDataBuffers_->Clear();
  const engine::Matrix4x4 matrix = transform()->localToWorldMatrix();
  for (dfRenderData* buffer : {renderData_, textRenderData_}) {
    buffer->Clear();
    buffer->Material = atlas->get_Material();
    buffer->Transform = matrix;
    renderDataBuffers_->Add(buffer);
  }

  RenderBackground();
  const Vector2 padding = PaddingSize(padding_);
  if (!text_.empty()) {
    Vector2 rendered;
    {
      const dfTextRenderer::Scoped renderer(ObtainRenderer());
      renderer->Render(text_, *textRenderData_);
      rendered = renderer->get_RenderedSize();
    }
    // Rounded up, where Invalidate rounds to the nearest pixel, so the drawn text fits: (80.2,
    // 19.5) plus padding (10, 4) becomes (91, 24).
    if (autoSize_ || IsZeroSize(get_Size())) {
      set_Size(dfVectorExtensions::CeilToInt(rendered + padding));
    } else if (get_AutoHeight()) {
      set_Size(dfVectorExtensions::CeilToInt(Vector2(get_Size().x, rendered.y + padding.y)));
    }
    // The list went back to its pool together with the label, so it must not be returned.
    if (!guard) return nullptr;
    updateCollider();
  } else if (autoSize_ || autoHeight_) {
    set_Height(static_cast<float>(engine::Mathf::CeilToInt(static_cast<float>(font->get_LineHeight()) * textScale_)));
    if (!guard) return nullptr;
  }
  return renderDataBuffers_;
}

void dfLabel::RenderBackground() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr) return;
  const dfAtlasItem* sprite = atlas->get_Item(backgroundSprite_);
  if (sprite == nullptr) return;
  RenderOptions options;
  options.atlas = atlas;
  options.spriteInfo = sprite;
  engine::Color32 color = backgroundColor_;
  // The cast drops the fraction: alpha 255 at opacity 0.5 is 127.5 and becomes 127. The opacity
  // has to lie between 0 and 1 for the result to fit a byte.
  color.a = static_cast<std::uint8_t>(static_cast<float>(color.a) * CalculateOpacity());
  options.color = color;
  options.pixelsToUnits = PixelsToUnits();
  options.size = get_Size();
  options.fillAmount = 1.0f;
  options.offset = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size());
  const engine::RectOffset& border = sprite->border;
  // Only a sprite whose borders add up to zero both ways is drawn in one piece; a border in one
  // direction is enough for slicing.
  if (border.horizontal() == 0 && border.vertical() == 0) {
    dfSprite::renderSprite(*renderData_, options);
  } else {
    dfSlicedSprite::renderSprite(*renderData_, options);
  }
}

// [fonts] ------------------------------------------------------------------------------

void dfLabel::requestCharacterInfo() {
  dfRequestCharacters(get_Font(), text_, textScale_ * GetTextScaleMultiplier());
}

void dfLabel::UpdateFontInfo() { requestCharacterInfo(); }

// A rebuild can move glyphs within the texture, which outdates the texture coordinates in the
// buffers, so the characters are requested again and the label redrawn.
void dfLabel::onFontTextureRebuilt(engine::Font* /*font*/) {
  requestCharacterInfo();
  Invalidate();
}

// Does nothing unless the font is dynamic and has a base font. boundFont_ records which font is
// listened to, because font_ may be another one by the time of unbinding; the flag prevents a
// second listener.
void dfLabel::bindTextureRebuildCallback() {
  if (isFontCallbackAssigned_) return;
  auto* dynamic = dynamic_cast<dfDynamicFont*>(font_.get());
  if (dynamic == nullptr || dynamic->get_BaseFont() == nullptr) return;
  boundFont_ = dynamic->get_BaseFont();
  boundFont_->textureRebuilt.AddListener(this, &dfLabel::onFontTextureRebuilt);
  isFontCallbackAssigned_ = true;
}

void dfLabel::unbindTextureRebuildCallback() {
  if (!isFontCallbackAssigned_) return;
  // If the font is already gone there is nothing to remove, but the state below is still reset so
  // that a later bind works.
  if (engine::Font* font = boundFont_.get()) font->textureRebuilt.RemoveListener(this, &dfLabel::onFontTextureRebuilt);
  boundFont_.reset();
  isFontCallbackAssigned_ = false;
}

// [lifecycle] --------------------------------------------------------------------------

void dfLabel::Awake() {
  dfControl::Awake();
  // The height kept here is what GetTextScaleMultiplier passes on as the starting height; outside
  // play it is zero.
  startSize_ = engine::Application::isPlaying() ? get_Size() : Vector2();
}

void dfLabel::OnEnable() {
  dfControl::OnEnable();
  // The font has to be settled before the next line binds to it.
  dfTakeDefaultFontIfUnusable(*this, font_);
  bindTextureRebuildCallback();
  if (IsZeroSize(get_Size())) set_Size(kEnabledDefaultSize);
}

void dfLabel::Start() {
  dfControl::Start();
  // Authored text becomes the key unless one is set, so a later language switch has something to
  // look up.
  if (get_LocalizationKey().empty()) set_LocalizationKey(text_);
}

void dfLabel::Update() {
  if (autoSize_) autoHeight_ = false;
  if (!font_) get_Font();
  dfControl::Update();
}

void dfLabel::OnDisable() {
  dfControl::OnDisable();
  unbindTextureRebuildCallback();
}
