/*
 * Answers for the material and texture by asking the atlas, and for glyphs and kerning from hash
 * maps filled out of the authored tables at the first lookup. A new atlas or sprite drops the
 * glyph map, so the next GetGlyph builds it again; the kerning map has its own flag and stays.
 */
#include "ui/text/fonts/df_font.h"

#include "ui/core/df_exceptions.h"
#include "ui/text/fonts/df_bitmapped_font_renderer.h"

engine::Material* dfFont::get_Material() {
  dfAtlas* atlas = atlas_.get();
  return atlas != nullptr ? atlas->get_Material() : nullptr;
}

void dfFont::set_Material(engine::Material*) {
  throw InvalidOperationException("The material of a bitmap font is its atlas's and cannot be set");
}

engine::Texture* dfFont::get_Texture() {
  dfAtlas* atlas = atlas_.get();
  return atlas != nullptr ? atlas->get_Texture() : nullptr;
}

bool dfFont::get_IsValid() {
  dfAtlas* atlas = atlas_.get();
  return atlas != nullptr && atlas->get_Item(sprite_) != nullptr;
}

void dfFont::set_FontSize(int) { throw InvalidOperationException("The size of a bitmap font cannot be changed"); }

void dfFont::set_LineHeight(int) {
  throw InvalidOperationException("The line height of a bitmap font cannot be changed");
}

dfTextRenderer* dfFont::ObtainRenderer() { return BitmappedFontRenderer::Obtain(this); }

void dfFont::set_Atlas(dfAtlas* value) {
  if (value == atlas_.get()) return;
  atlas_ = value;
  InvalidateGlyphMap();
}

void dfFont::set_Sprite(const std::string& value) {
  if (value == sprite_) return;
  sprite_ = value;
  InvalidateGlyphMap();
}

const dfFontGlyph* dfFont::GetGlyph(int character) {
  if (!glyphMapBuilt_) {
    glyphMap_.clear();
    // Code that edits the table through get_Glyphs after a lookup must call InvalidateGlyphMap, or
    // the old entries keep answering.
    for (const dfFontGlyph& glyph : glyphs_) glyphMap_.insert_or_assign(glyph.id, glyph);
    glyphMapBuilt_ = true;
  }
  const auto found = glyphMap_.find(character);
  // The pointer leads into glyphMap_ and dies when that map is cleared, so callers must not hold
  // it across a change of atlas or sprite.
  return found != glyphMap_.end() ? &found->second : nullptr;
}

void dfFont::BuildKerningMap() {
  // A pair listed twice keeps its later amount: (65, 86, -2) followed by (65, 86, -1) gives -1.
  for (const dfFontKerning& pair : kerning_) kerningMap_[pair.first].amounts.insert_or_assign(pair.second, pair.amount);
  kerningMapBuilt_ = true;
}

int dfFont::GetKerning(int previous, int current) {
  if (!kerningMapBuilt_) BuildKerningMap();
  const auto list = kerningMap_.find(previous);
  if (list == kerningMap_.end()) return 0;
  const auto amount = list->second.amounts.find(current);
  return amount != list->second.amounts.end() ? amount->second : 0;
}
