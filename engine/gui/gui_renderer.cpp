#include "engine/gui/gui_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/gui/gui.h"
#include "engine/math/color32.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/overlay_batches.h"
#include "engine/render/system_fonts.h"
#include "engine/render/texture2d.h"

namespace engine {

namespace {

Font* GuiFont() {
  // Kept for the program's life: glyphs rasterised once serve every later frame.
  static Font* font = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::string error;
    font = SystemFonts::Load(SystemFontFamily::Sans, GUI::kDefaultFontSize, &error).release();
    if (font == nullptr) Debug::LogError("GUI: no font for text: " + error);
  }
  return font;
}

// The overlay's meshes, reused from frame to frame.
OverlayMeshPool& MeshPool() {
  static auto* pool = new OverlayMeshPool();
  return *pool;
}

class Builder {
 public:
  Builder(float width, float height) : width_(width), height_(height) {}

  // A quad at (x, y, w, h) in GUI pixels (y from the top) with texture coordinates
  // u0..u1 (left to right) and v0..v1 (bottom to top), cut to the clip rectangle.
  void Quad(const Texture2D* texture, Rect r, float u0, float v0, float u1, float v1, const Color& colour,
            const Rect& clip) {
    const float x0 = std::max(r.x, clip.x), x1 = std::min(r.x + r.width, clip.x + clip.width);
    const float y0 = std::max(r.y, clip.y), y1 = std::min(r.y + r.height, clip.y + clip.height);
    if (x0 >= x1 || y0 >= y1 || r.width <= 0.0f || r.height <= 0.0f) return;
    auto u = [&](float x) { return u0 + (u1 - u0) * (x - r.x) / r.width; };
    // v1 at the rectangle's top edge (smaller y), v0 at its bottom.
    auto v = [&](float y) { return v1 + (v0 - v1) * (y - r.y) / r.height; };
    OverlayBatch& batch = batches_.For(texture);
    const int base = static_cast<int>(batch.vertices.size());
    batch.vertices.insert(batch.vertices.end(), {View(x0, y0), View(x1, y0), View(x1, y1), View(x0, y1)});
    batch.uvs.insert(batch.uvs.end(), {{u(x0), v(y0)}, {u(x1), v(y0)}, {u(x1), v(y1)}, {u(x0), v(y1)}});
    batch.colours.insert(batch.colours.end(), 4, Color32(colour));
    batch.triangles.insert(batch.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }

  OverlayBatches& batches() { return batches_; }

 private:
  // GUI pixels to the overlay's view space: x right and y up from the screen's centre.
  Vector3 View(float x, float y) const { return {x - width_ * 0.5f, height_ * 0.5f - y, 1.0f}; }

  float width_, height_;
  OverlayBatches batches_;
};

float LineWidth(Font& font, std::u16string_view text, int size) {
  CharacterInfo info;
  float width = 0.0f;
  for (char16_t c : text) {
    if (font.GetCharacterInfo(c, info, size)) width += info.advance;
  }
  return width;
}

void AddText(Builder& builder, Font& font, const GuiDrawCommand& command) {
  const int size = command.fontSize;
  CharacterInfo info;
  const float width = LineWidth(font, command.text, size);
  const Rect& r = command.rect;
  const float lineHeight = static_cast<float>(font.lineHeight(size));
  float penX = r.x;
  float top = r.y;
  if (command.alignment == TextAnchor::UpperCenter || command.alignment == TextAnchor::MiddleCenter) {
    penX = r.x + (r.width - width) * 0.5f;
  }
  if (command.alignment == TextAnchor::MiddleLeft || command.alignment == TextAnchor::MiddleCenter) {
    top = r.y + (r.height - lineHeight) * 0.5f;
  }
  penX = std::round(penX);
  const float baseline = std::round(top + static_cast<float>(font.ascent(size)));
  // Text stays inside its rectangle as well as its window.
  const float cx0 = std::max(r.x, command.clip.x), cy0 = std::max(r.y, command.clip.y);
  const float cx1 = std::min(r.x + r.width, command.clip.x + command.clip.width);
  const float cy1 = std::min(r.y + r.height, command.clip.y + command.clip.height);
  const Rect clip(cx0, cy0, cx1 - cx0, cy1 - cy0);
  for (char16_t c : command.text) {
    if (!font.GetCharacterInfo(c, info, size)) continue;
    // The glyph's top above the baseline is vert.y plus the line height, less the size's
    // difference from the font's nominal size (see font.h).
    const float glyphTop = info.vert.y + lineHeight - static_cast<float>(size - font.fontSize());
    const Rect glyph(penX + info.vert.x, baseline - glyphTop, info.vert.width, -info.vert.height);
    builder.Quad(font.texture(), glyph, info.uv.x, info.uv.y, info.uv.x + info.uv.width, info.uv.y + info.uv.height,
                 command.color, clip);
    penX += info.advance;
  }
}

}  // namespace

float GuiRenderer::TextWidth(std::u16string_view text, int fontSize) {
  Font* font = GuiFont();
  if (font == nullptr) return 0.0f;
  const int size = fontSize > 0 ? fontSize : GUI::kDefaultFontSize;
  font->RequestCharactersInTexture(text, size);
  return LineWidth(*font, text, size);
}

void GuiRenderer::Record(DrawList& list) {
  const std::vector<GuiDrawCommand>& commands = GUI::drawList();
  if (commands.empty()) return;
  const auto width = static_cast<float>(list.width());
  const auto height = static_cast<float>(list.height());
  Font* font = nullptr;
  for (const GuiDrawCommand& command : commands) {
    if (command.text.empty()) continue;
    if (font == nullptr && (font = GuiFont()) == nullptr) break;
    // Every text first: a texture that grows moves the glyphs packed before.
    font->RequestCharactersInTexture(command.text, command.fontSize);
  }
  Builder builder(width, height);
  for (const GuiDrawCommand& command : commands) {
    if (!command.text.empty()) {
      if (font != nullptr) AddText(builder, *font, command);
    } else {
      builder.Quad(command.texture, command.rect, 0.0f, 0.0f, 1.0f, 1.0f, command.color, command.clip);
    }
  }
  if (builder.batches().empty()) return;

  list.AddPass(OverlayPass(width, height));
  MeshPool().Rewind();
  builder.batches().Flush(list, MeshPool());
}

}  // namespace engine
