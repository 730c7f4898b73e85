/*
 * Runs the pool cycle shared by the font kinds: ObtainFrom takes or makes a renderer and marks it
 * in use, BeginRelease clears that mark, and ReturnTo queues it again.
 */
#include "ui/text/fonts/df_text_renderer.h"

#include "engine/math/color.h"

// Outline size and colour and shadow colour and offset survive too, so whoever turns on Outline or
// Shadow sets them as well.
void dfTextRenderer::Reset() {
  Font_ = nullptr;
  PixelRatio_ = 0.0f;
  TextScale_ = 1.0f;
  CharacterSpacing_ = 0;
  Origin_ = engine::Vector3();
  TextAlignment_ = 0;
  ProcessMarkup_ = WordWrap_ = LabelFlag_ = DisabledLook_ = PreserveSymbolColors_ = false;
  DefaultColor_ = engine::Color32(255, 255, 255, 255);
  BottomColor_.reset();
  Opacity_ = 1.0f;
  Outline_ = Shadow_ = false;
}

dfTextRenderer* dfTextRenderer::ObtainFrom(Pool& pool, dfFontBase* font, dfTextRenderer* (*make)()) {
  dfTextRenderer* renderer = pool.Count() > 0 ? pool.Dequeue() : make();
  // Reset comes before set_Font because it nulls the font.
  renderer->Reset();
  renderer->set_Font(font);
  renderer->inUse_ = true;
  return renderer;
}

bool dfTextRenderer::BeginRelease() {
  if (!inUse_) return false;
  inUse_ = false;
  Reset();
  return true;
}

void dfTextRenderer::ReturnTo(Pool& pool) {
  set_BottomColor(std::nullopt);
  pool.Enqueue(this);
}

engine::Color32 dfTextRenderer::ApplyOpacity(engine::Color32 color) const {
  // Truncated toward zero; the comparisons keep a wild opacity (or NaN) inside the byte.
  const float alpha = Opacity_ * 255.0f;
  // Opacity 0.5 gives 127.5, stored as 127; NaN fails the first comparison and gives 0.
  color.a = !(alpha > 0.0f) ? 0 : alpha >= 255.0f ? 255 : static_cast<std::uint8_t>(alpha);
  return color;
}

engine::Color32 dfTextRenderer::Multiply(engine::Color32 a, engine::Color32 b) {
  return engine::Color32(static_cast<engine::Color>(a) * static_cast<engine::Color>(b));
}
