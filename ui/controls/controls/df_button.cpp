/*
 * Draws a clickable caption over a state-dependent background and keeps the button's state. Input
 * and focus handlers choose a state and pass it through changeState to OnButtonStateChanged, which
 * stores it and notifies listeners. Those listeners may destroy the button, so code that continues
 * afterwards checks a liveness guard first. Setters store a value and call Invalidate, and
 * RenderMultiple later rebuilds the buffers of an invalidated button. With auto-size on,
 * Invalidate also measures the caption and resizes the control.
 */
#include "ui/controls/controls/df_button.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/math/mathf.h"
#include "engine/reflection.h"
#include "engine/transform.h"
#include "ui/controls/df_tabstrip.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_game_hooks.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/df_rect_offset_extensions.h"
#include "ui/core/df_vector_extensions.h"
#include "ui/text/controls/df_text_control_support.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/df_dynamic_font_renderer.h"
#include "ui/text/fonts/df_font_base.h"
#include "ui/text/fonts/df_font_tracker.h"
#include "ui/text/fonts/df_text_renderer.h"

ENGINE_REFLECT(dfButton, dfControl) {
  // Lets property bindings read and write the caption by name.
  r.Property("Text", &dfButton::get_Text, &dfButton::set_Text);
}

namespace {

using engine::Vector2;
using engine::Vector3;
using State = dfButton::ButtonState;

// The word wrapper's balanced mode: even lines read best on a narrow button.
constexpr int kBalancedWrap = 1;

Vector2 PaddingSize(const engine::RectOffset& p) {
  return Vector2(static_cast<float>(p.horizontal()), static_cast<float>(p.vertical()));
}

}  // namespace

dfButton::dfButton() : renderDataBuffers_(dfList<dfRenderData*>::Obtain()) {}

dfButton::~dfButton() {
  // The font callback captures this button, so it is removed before anything else is torn down.
  // The text buffer is created on the first render and is null for a button that was never drawn.
  fontBinding_.Unbind();
  if (textRenderData_ != nullptr) textRenderData_->Release();
  renderDataBuffers_->Release();
}

// [properties] -------------------------------------------------------------------------

void dfButton::set_State(ButtonState value) {
  // The state that ends up stored may differ from the one asked for, because OnButtonStateChanged
  // turns every request on a control that is not enabled into Disabled.
  if (value == state_) return;
  const dfLivenessGuard guard(this);
  OnButtonStateChanged(value);
  if (guard) Invalidate();
}

void dfButton::set_PressedSprite(std::string value) {
  if (dfStoreIfChanged(pressedSprite_, std::move(value))) Invalidate();
}

// The group is identified by a shared control, which may be any control; OnClick compares this
// reference to find the other members.
void dfButton::set_ButtonGroup(dfControl* value) {
  if (value == group_.get()) return;
  group_ = value;
  Invalidate();
}

void dfButton::set_AutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  // Switching auto-size on overwrites the alignment with 0, and switching it off again does not
  // bring the earlier alignment back.
  if (value) textAlign_ = 0;
  Invalidate();
}

void dfButton::set_TextAlignment(int value) {
  if (dfStoreIfChanged(textAlign_, value)) Invalidate();
}

void dfButton::set_VerticalAlignment(dfVerticalAlignment value) {
  if (dfStoreIfChanged(vertAlign_, value)) Invalidate();
}

void dfButton::set_Padding(const engine::RectOffset& value) {
  engine::RectOffset constrained = value;
  dfRectOffsetExtensions::ConstrainPadding(constrained);
  // Compared after constraining, so a request that is corrected to the current padding causes no
  // redraw.
  if (constrained == padding_) return;
  padding_ = constrained;
  Invalidate();
}

dfFontBase* dfButton::get_Font() { return dfFontOrDefault(*this, font_); }

void dfButton::set_Font(dfFontBase* value) {
  if (value != font_.get()) {
    // The callback must leave the old font before the reference is replaced, then it is attached
    // to the new one. Assigning the same font keeps the callback and only redraws.
    fontBinding_.Unbind();
    font_ = value;
    bindTextureRebuildCallback();
  }
  Invalidate();
}

void dfButton::set_Text(std::u16string_view value) {
  // Compares with the text on display, not with the localization key. A new value is stored as the
  // key and its localized form is shown, so OnLocalize can later translate again from the key.
  if (value == text_) return;
  dfFontTracker::Invalidate(get_Font());
  set_LocalizationKey(std::u16string(value));
  showText(getLocalizedValue(value));
}

void dfButton::showText(std::u16string value) {
  text_ = std::move(value);
  Invalidate();
}

void dfButton::set_TextScale(float value) {
  if (dfStoreTextScale(textScale_, value, get_Font())) Invalidate();
}

void dfButton::set_TextScaleMode(dfTextScaleMode value) {
  textScaleMode_ = value;
  Invalidate();
}

void dfButton::set_WordWrap(bool value) {
  if (dfStoreIfChanged(wordWrap_, value)) Invalidate();
}

// [state machine] ----------------------------------------------------------------------

void dfButton::OnButtonStateChanged(ButtonState value) {
  // A control that is not enabled can hold no other state: a request for Pressed is stored and
  // reported as Disabled. The state is stored before the signal, so handlers that read it see the
  // new value.
  if (value == State::Disabled || !get_IsEnabled()) value = State::Disabled;
  state_ = value;
  const dfLivenessGuard guard(this);
  Signal(kStateChangedMessage, engine::Value(this), engine::Value(static_cast<int>(value)));
  if (!guard) return;
  ButtonStateChanged.Invoke(this, value);
  if (!guard) return;
  Invalidate();
}

// The result tells whether the button still exists, not whether the state changed. An unchanged
// state gives true, and so does a request that ended up as Disabled. On false the caller must
// return without touching a member.
bool dfButton::changeState(ButtonState target) {
  if (target == state_) return true;
  const dfLivenessGuard guard(this);
  OnButtonStateChanged(target);
  if (!guard) return false;
  Invalidate();
  return true;
}

void dfButton::OnMouseDown(dfMouseEventArgs* args) {
  // A focused button inside a tab strip keeps its Focus look while the mouse is down; other
  // buttons go to Pressed.
  const bool tabKeepsFocus = dynamic_cast<dfTabstrip*>(get_Parent()) != nullptr && state_ == State::Focus;
  if (!tabKeepsFocus && !changeState(State::Pressed)) return;
  dfInteractiveBase::OnMouseDown(args);
}

void dfButton::OnMouseUp(dfMouseEventArgs* args) {
  // Disabled comes before Focus and Focus before Default, so releasing the mouse over a focused
  // button returns it to Focus.
  const State target = !get_IsEnabled() ? State::Disabled : get_HasFocus() ? State::Focus : State::Default;
  if (!changeState(target)) return;
  dfInteractiveBase::OnMouseUp(args);
}

void dfButton::OnMouseLeave(dfMouseEventArgs* args) {
  // Does not test for a disabled button, because OnButtonStateChanged turns either choice into
  // Disabled.
  if (!changeState(get_ContainsFocus() ? State::Focus : State::Default)) return;
  dfInteractiveBase::OnMouseLeave(args);
}

void dfButton::OnEnterFocus(dfFocusEventArgs* args) {
  // Pressed is left alone, so focus arriving during a mouse press does not replace the pressed
  // look.
  if (state_ == State::Default || state_ == State::Hover || state_ == State::Disabled) {
    if (!changeState(State::Focus)) return;
  }
  dfInteractiveBase::OnEnterFocus(args);
}

void dfButton::OnLeaveFocus(dfFocusEventArgs* args) {
  if (!changeState(State::Default)) return;
  dfInteractiveBase::OnLeaveFocus(args);
}

void dfButton::OnIsEnabledChanged() {
  if (!changeState(get_IsEnabled() ? State::Default : State::Disabled)) return;
  dfInteractiveBase::OnIsEnabledChanged();
}

void dfButton::OnKeyPress(dfKeyEventArgs* args) {
  // The space key becomes a left click built on the stack, so handlers must not keep the pointer
  // after the call. The base key handler is skipped for this key.
  if (clickOnSpaceKey_ && get_IsInteractive() && args->KeyCode == kSpaceKeyCode) {
    dfMouseEventArgs click(this, dfMouseButtons::Left, 1, engine::Ray(), Vector2(), 0.0f);
    OnClick(&click);
    return;
  }
  dfInteractiveBase::OnKeyPress(args);
}

void dfButton::OnClick(dfMouseEventArgs* args) {
  if (dfControl* group = group_.get()) {
    // Watches the button and the group control together, since a handler may destroy either and
    // both are used after the loop.
    const dfLivenessGuard guard(this, group);
    engine::Transform* parent = transform()->parent();
    // Handles first: a reset button's handlers may destroy another member.
    std::vector<engine::Ref<dfButton>> members;
    if (parent != nullptr) {
      // Searches everything below this button's parent, nested children included. Members of the
      // same group under another parent are not reset.
      for (dfButton* button : parent->gameObject()->GetComponentsInChildren<dfButton>()) members.emplace_back(button);
    }
    for (const engine::Ref<dfButton>& member : members) {
      dfButton* other = member.get();
      // With A in Focus, B in Default and C clicked, only A is reset: B needs no change and C
      // skips itself. A member that is not enabled is passed on but stays Disabled.
      if (other == nullptr || other == this || other->group_.get() != group || other->state_ == State::Default) continue;
      other->OnButtonStateChanged(State::Default);
      if (!guard) return;
      // The handle is tested again because the member's own state handlers may have destroyed it.
      if (member) other->Invalidate();
    }
    // A button inside the group control's subtree reaches it by bubbling anyway.
    if (!transform()->IsChildOf(group->transform())) {
      Signal(group->gameObject(), kGroupClickMessage, engine::Value::Lend(args));
      if (!guard) return;
    }
  }
  dfInteractiveBase::OnClick(args);
}

// [sprites and colours] ----------------------------------------------------------------

const dfAtlasItem* dfButton::getBackgroundSprite() {
  // Picks the sprite name for the state and falls back to the normal background when the atlas has
  // no sprite of that name. A button with just a background sprite therefore looks the same in
  // each state.
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr) return nullptr;
  const std::string* name = &get_BackgroundSprite();
  switch (state_) {
    case State::Focus: name = &get_FocusSprite(); break;
    case State::Hover: name = &get_HoverSprite(); break;
    case State::Pressed: name = &pressedSprite_; break;
    case State::Disabled: name = &get_DisabledSprite(); break;
    default: break;
  }
  if (const dfAtlasItem* sprite = atlas->get_Item(*name)) return sprite;
  return atlas->get_Item(get_BackgroundSprite());
}

engine::Color32 dfButton::getActiveColor() {
  switch (state_) {
    case State::Focus: return focusBackgroundColor_;
    case State::Hover: return hoverBackgroundColor_;
    case State::Pressed: return pressedBackgroundColor_;
    case State::Disabled: return get_DisabledColor();
    default: return normalBackgroundColor_;
  }
}

engine::Color32 dfButton::GetTextColorForState() {
  // Tested before the state, so the caption takes the disabled colour even if the stored state has
  // not followed yet.
  if (!get_IsEnabled()) return disabledTextColor_;
  switch (state_) {
    case State::Default: return textColor_;
    case State::Focus: return focusTextColor_;
    case State::Hover: return hoverTextColor_;
    case State::Pressed: return pressedTextColor_;
    case State::Disabled: return disabledTextColor_;
  }
  // Reached only if the state holds a value outside the enum.
  return engine::Color32(255, 255, 255, 255);
}

// [text] -------------------------------------------------------------------------------

float dfButton::GetTextScaleMultiplier() { return dfTextScaleMultiplier(textScaleMode_, autoSize_, *this, startSize_.y); }

void dfButton::OnLocalize() {
  dfInteractiveBase::OnLocalize();
  // A caption never assigned in code shows its authored text as the key.
  if (get_LocalizationKey().empty()) set_LocalizationKey(text_);
  // Starts from the key rather than the shown text, so a caption that was already translated or
  // wrapped is not processed twice.
  std::u16string shown = getLocalizedValue(get_LocalizationKey());
  if (dfGameHooks::CharacterWrapActive()) {
    if (dfFontBase* font = get_Font(); font != nullptr && font->get_FontSize() > 0) {
      // Estimates characters per line by counting each as one font size wide: a width of 200 at
      // font size 16 gives 12.5, cut to 12. The check above keeps a font size of zero out of the
      // division.
      const int lineLength = static_cast<int>(get_Size().x / static_cast<float>(font->get_FontSize()));
      shown = dfGameHooks::get_Instance()->WrapText(shown, lineLength, kBalancedWrap);
    }
  }
  // Compared after wrapping, so a repeated localization that yields the same lines causes no
  // redraw.
  if (shown == text_) return;
  dfFontTracker::Invalidate(get_Font());
  showText(std::move(shown));
}

bool dfButton::hasUsableFont() { return dfIsUsableFont(get_Font()); }

// Sets up a renderer from the button's current text settings, both for drawing and for measuring.
// Returns null when there is no font.
dfTextRenderer* dfButton::ObtainRenderer() {
  dfFontBase* font = get_Font();
  if (font == nullptr) return nullptr;
  const float p2u = PixelsToUnits();
  const Vector2 size = get_Size();
  const Vector2 area = size - PaddingSize(padding_);
  const Vector3 origin = dfPaddedTextOrigin(*this, padding_);

  dfTextRenderer* renderer = font->ObtainRenderer();
  renderer->set_WordWrap(wordWrap_);
  renderer->set_LabelFlag(wordWrap_);
  // Auto-size measures without limits; otherwise the current size would confine the text whose
  // size is being sought.
  renderer->set_MaxSize(autoSize_ ? Vector2(kUnlimited, kUnlimited) : area);
  renderer->set_PixelRatio(p2u);
  renderer->set_TextScale(textScale_ * GetTextScaleMultiplier());
  renderer->set_CharacterSpacing(0);
  renderer->set_Origin(origin);
  renderer->set_TabSize(0);
  renderer->set_TextAlignment(get_TextAlignment());
  renderer->set_ProcessMarkup(true);
  const float opacity = CalculateOpacity();
  engine::Color32 color = GetTextColorForState();
  // Scales the alpha by the opacity and drops the fraction: alpha 255 at opacity 0.5 gives 127.
  // The product must stay within 0 to 255 to fit the byte.
  color.a = static_cast<std::uint8_t>(opacity * static_cast<float>(color.a));
  renderer->set_DefaultColor(color);
  renderer->set_DisabledLook(false);
  renderer->set_Opacity(opacity);
  ApplyShadow(*renderer);
  dfFinishTextRenderer(*renderer, get_Atlas(), renderData_, text_, origin, size.y, padding_.vertical(), vertAlign_);
  return renderer;
}

void dfButton::Invalidate() {
  dfInteractiveBase::Invalidate();
  if (autoSize_) autoSizeToText();
}

void dfButton::autoSizeToText() {
  // An empty caption or unusable font keeps the present size instead of shrinking the button to
  // its padding.
  if (!hasUsableFont() || text_.empty()) return;
  const Vector2 next = dfMeasureText(ObtainRenderer(), text_) + PaddingSize(padding_);
  // Invalidate leads here, so this early return also ends the cycle if setting the size
  // invalidates the button again.
  if (next == get_Size()) return;
  SuspendLayout();
  set_Size(next);
  ResumeLayout();
}

// [render] -----------------------------------------------------------------------------

dfList<dfRenderData*>* dfButton::RenderMultiple() {
  if (renderData_ == nullptr) {
    renderData_ = dfRenderData::Obtain();
    textRenderData_ = dfRenderData::Obtain();
    // Marks the button invalid so that the new, empty buffers are filled below and the reuse
    // branch is not taken.
    Invalidate();
  }
  const engine::Matrix4x4 matrix = transform()->localToWorldMatrix();
  if (!get_IsControlInvalidated()) {
    // Nothing but the position may have changed, so the old geometry is kept and each buffer only
    // receives the current matrix.
    for (dfRenderData* buffer : *renderDataBuffers_) buffer->Transform = matrix;
    return renderDataBuffers_;
  }
  // Cleared before the rebuild, so that an Invalidate made while building is not wiped out at the
  // end.
  clearRenderDataDirty();
  renderDataBuffers_->Clear();
  renderData_->Clear();
  dfAtlas* atlas = get_Atlas();
  if (atlas != nullptr) {
    renderData_->Material = atlas->get_Material();
    renderData_->Transform = matrix;
    renderBackground();
    renderDataBuffers_->Add(renderData_);
  }
  if (renderText()) {
    textRenderData_->Transform = matrix;
    renderDataBuffers_->Add(textRenderData_);
  }
  updateCollider();
  return renderDataBuffers_;
}

// Returns true only when the text needs a buffer of its own. A dynamic font brings its own
// material and fills the text buffer; another font draws into the background's buffer and gives
// false, as does a caption with nothing to draw.
bool dfButton::renderText() {
  textRenderData_->Clear();
  dfFontBase* font = get_Font();
  if (font == nullptr || !font->get_IsValid() || text_.empty()) return false;
  const dfTextRenderer::Scoped renderer(ObtainRenderer());
  if (auto* dynamic = dynamic_cast<dfDynamicFont*>(font)) {
    textRenderData_->Material = dynamic->get_Material();
    renderer->Render(text_, *textRenderData_);
    return true;
  }
  renderer->Render(text_, *renderData_);
  return false;
}

// [fonts] ------------------------------------------------------------------------------

void dfButton::requestCharacterInfo() {
  // Uses the same scale as ObtainRenderer, so the characters requested match the size that is
  // drawn.
  dfRequestCharacters(get_Font(), text_, textScale_ * GetTextScaleMultiplier());
}

void dfButton::bindTextureRebuildCallback() {
  // When the font rebuilds its texture, the characters are requested again first and then the
  // button is redrawn. The callback captures this button, so OnDisable and the destructor must
  // unbind it.
  fontBinding_.Bind(font_.get(), this, [this] {
    requestCharacterInfo();
    Invalidate();
  });
}

// [lifecycle] --------------------------------------------------------------------------

void dfButton::Awake() {
  dfInteractiveBase::Awake();
  // Keeps the initial size as the reference height for GetTextScaleMultiplier; later resizes do
  // not alter it.
  startSize_ = get_Size();
}

void dfButton::Start() {
  dfInteractiveBase::Start();
  // Takes the authored caption as the key unless OnLocalize or an assigned text has set one
  // already.
  if (get_LocalizationKey().empty()) set_LocalizationKey(text_);
}

void dfButton::OnEnable() {
  dfInteractiveBase::OnEnable();
  // The fallback font is chosen before the callback is attached, because the binding uses font_
  // directly.
  dfTakeDefaultFontIfUnusable(*this, font_);
  bindTextureRebuildCallback();
}

void dfButton::OnDisable() {
  dfInteractiveBase::OnDisable();
  // A disabled button gets no font callbacks; OnEnable attaches them again.
  fontBinding_.Unbind();
}
