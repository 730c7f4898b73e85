#pragma once
// Steps every text control (label, button, list box, drop-down, text box) takes alike.
#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/application.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/rect_offset.h"
#include "engine/ref.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ui/core/df_control.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/df_render_data.h"
#include "ui/core/df_vector_extensions.h"
#include "ui/text/controls/df_text_control_enums.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/df_dynamic_font_renderer.h"
#include "ui/text/fonts/df_font_base.h"
#include "ui/text/fonts/df_font_tracker.h"
#include "ui/text/fonts/df_text_renderer.h"

// The factor a text control's scale mode applies to its text scale: 1 for no mode or
// while the game is not playing; the screen height against the GUI's design height; or
// the control's height against its height at wake-up (a control that woke with no
// height has nothing to compare with and keeps 1).
inline float dfTextScaleMultiplier(dfTextScaleMode mode, dfControl& control, float startHeight) {
  if (mode == dfTextScaleMode::None || !engine::Application::isPlaying()) return 1.0f;
  if (mode == dfTextScaleMode::ScreenResolution) {
    dfGUIManager* manager = control.GetManager();
    if (manager == nullptr || manager->get_FixedHeight() <= 0) return 1.0f;
    return static_cast<float>(engine::Screen::height()) / static_cast<float>(manager->get_FixedHeight());
  }
  if (startHeight <= 0.0f) return 1.0f;
  return control.get_Size().y / startHeight;
}

// The same for a control that can size itself to its text: sized that way under the
// control-size mode it keeps 1, or its text would grow with itself.
inline float dfTextScaleMultiplier(dfTextScaleMode mode, bool autoSize, dfControl& control, float startHeight) {
  if (mode == dfTextScaleMode::ControlSize && autoSize) return 1.0f;
  return dfTextScaleMultiplier(mode, control, startHeight);
}

// A text scale setter's rule: at least 0.1; an approximately equal value changes nothing
// (false); a new one marks the font's characters for requesting again and is stored.
inline bool dfStoreTextScale(float& field, float value, dfFontBase* font) {
  value = std::max(0.1f, value);
  if (engine::Mathf::Approximately(value, field)) return false;
  dfFontTracker::Invalidate(font);
  field = value;
  return true;
}

inline bool dfIsUsableFont(dfFontBase* font) { return font != nullptr && font->get_IsValid(); }

// The font rule of every text control: the stored font, else the control's GUI manager's
// default font, which is stored from then on.
inline dfFontBase* dfFontOrDefault(dfControl& control, engine::Ref<dfFontBase>& stored) {
  if (!stored) {
    if (dfGUIManager* manager = control.GetManager()) stored = manager->get_DefaultFont();
  }
  return stored.get();
}

// On enabling, while the game plays: a control without a usable font takes its GUI
// manager's default font (a control with no manager keeps what it has).
inline void dfTakeDefaultFontIfUnusable(dfControl& control, engine::Ref<dfFontBase>& stored) {
  if (!engine::Application::isPlaying() || dfIsUsableFont(stored.get())) return;
  if (dfGUIManager* manager = control.GetManager()) stored = manager->get_DefaultFont();
}

// A control's upper-left corner (wherever its pivot is) moved right by `left` and down by
// `top` pixels, in units.
inline engine::Vector3 dfPaddedOrigin(dfControl& control, int left, int top) {
  const engine::Vector3 upperLeft = dfPivotPointExtensions::TransformToUpperLeft(control.get_Pivot(), control.get_Size());
  return (upperLeft + engine::Vector3(static_cast<float>(left), static_cast<float>(-top), 0.0f)) *
         control.PixelsToUnits();
}

// Where a control's text starts: its upper-left corner moved in by the padding, in
// units, on the pixel grid.
inline engine::Vector3 dfPaddedTextOrigin(dfControl& control, const engine::RectOffset& padding) {
  return dfVectorExtensions::Quantize(dfPaddedOrigin(control, padding.left, padding.top), control.PixelsToUnits());
}

// A dynamic font's renderer draws the text's sprites from `atlas` into `spriteBuffer`;
// other renderers have no sprites to draw.
inline void dfSetSpriteTarget(dfTextRenderer& renderer, dfAtlas* atlas, dfRenderData* spriteBuffer) {
  if (auto* dynamic = dynamic_cast<dfDynamicFont::DynamicFontRenderer*>(&renderer)) {
    dynamic->set_SpriteAtlas(atlas);
    dynamic->set_SpriteBuffer(spriteBuffer);
  }
}

// The size of `text` as `renderer` (just obtained for it) lays it out; the renderer goes
// back to its pool, also when measuring throws.
inline engine::Vector2 dfMeasureText(dfTextRenderer* renderer, std::u16string_view text) {
  const dfTextRenderer::Scoped scoped(renderer);
  return scoped->Measure(text);
}

// The origin lowered so the measured text sits in the middle or at the bottom of the
// control's height less its vertical padding; a text at least as tall keeps the top.
inline engine::Vector3 dfVerticallyAlignedOrigin(dfTextRenderer& renderer, std::u16string_view text,
                                                 engine::Vector3 origin, float controlHeight, int verticalPadding,
                                                 dfVerticalAlignment alignment) {
  const float ratio = renderer.get_PixelRatio();
  const float textHeight = renderer.Measure(text).y * ratio;
  const float available = (controlHeight - static_cast<float>(verticalPadding)) * ratio;
  if (textHeight >= available) return origin;
  const float free = available - textHeight;
  origin.y -= alignment == dfVerticalAlignment::Bottom ? free : free * 0.5f;
  return origin;
}

// The last steps of a text renderer's set-up: a dynamic font draws the text's sprites
// from `atlas` into `spriteBuffer`, and a text not aligned to the top moves down.
inline void dfFinishTextRenderer(dfTextRenderer& renderer, dfAtlas* atlas, dfRenderData* spriteBuffer,
                                 std::u16string_view text, engine::Vector3 origin, float controlHeight,
                                 int verticalPadding, dfVerticalAlignment alignment) {
  dfSetSpriteTarget(renderer, atlas, spriteBuffer);
  if (alignment != dfVerticalAlignment::Top) {
    renderer.set_Origin(dfVerticallyAlignedOrigin(renderer, text, origin, controlHeight, verticalPadding, alignment));
  }
}

// Queues the characters of `text` again when `font` is a dynamic font the tracker lists
// as changed, at the effective size, in the normal style.
inline void dfRequestCharacters(dfFontBase* font, std::u16string_view text, float effectiveScale) {
  auto* dynamic = dynamic_cast<dfDynamicFont*>(font);
  if (dynamic == nullptr || !dfFontTracker::IsInvalid(dynamic) || text.empty()) return;
  const int size = engine::Mathf::CeilToInt(effectiveScale * static_cast<float>(dynamic->get_FontSize()));
  dynamic->AddCharacterRequest(text, size, engine::FontStyle::Normal);
}

// Stores `value` when it differs from `field`; true when it did (the caller redraws).
template <class T, class V>
bool dfStoreIfChanged(T& field, V&& value) {
  if (field == value) return false;
  field = std::forward<V>(value);
  return true;
}

// The render entry of a control that draws a background buffer and a text buffer: takes
// both from the pool at the first call, and when nothing changed only gives them the
// control's current transform (false). Otherwise clears both, gives them `material` and
// the transform, lists them background first and returns true: the caller draws.
inline bool dfBeginTwoBufferRender(dfControl& control, dfRenderData*& background, dfRenderData*& text,
                                   dfList<dfRenderData*>& buffers, engine::Material* material) {
  if (background == nullptr) {
    background = dfRenderData::Obtain();
    text = dfRenderData::Obtain();
    control.Invalidate();
  }
  const engine::Matrix4x4 matrix = control.transform()->localToWorldMatrix();
  if (!control.get_IsControlInvalidated()) {
    for (dfRenderData* buffer : buffers) buffer->Transform = matrix;
    return false;
  }
  buffers.Clear();
  for (dfRenderData* buffer : {background, text}) {
    buffer->Clear();
    buffer->Material = material;
    buffer->Transform = matrix;
    buffers.Add(buffer);
  }
  return true;
}
