#pragma once
// The shipped form of a bitmap font (assets/fonts/<name>.json, made by tools/bitmap_font):
// its metrics, the resource path of its atlas PNG, and its glyph and kerning tables.
// Reading is strict, because the file comes from outside the program: every number must
// be an integer in range and every glyph must lie inside the texture, or the file is
// refused.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/resources.h"
#include "ui/core/df_atlas.h"
#include "ui/text/fonts/df_font.h"

class dfBitmapFontData final : public engine::ScriptableObject {
 public:
  static constexpr int kMaxTextureSize = 8192;
  static constexpr int kMaxFontSize = 1024;
  static constexpr std::size_t kMaxGlyphs = 65536;
  static constexpr std::size_t kMaxKerningPairs = 1 << 20;

  bool ReadJson(const nlohmann::json& data, std::string& error) override;

  // Gives the atlas the font's texture and its one sprite, and the font its atlas,
  // sprite, metrics and tables.
  void ApplyTo(dfFont& font, dfAtlas& atlas) const;

  std::string face;
  int size = 0;
  int lineHeight = 0;
  // Resource path of the atlas PNG (under the assets folder, no extension).
  std::string texture;
  int textureWidth = 0;
  int textureHeight = 0;
  // Name of the atlas sprite that is the whole font image.
  std::string sprite;
  std::vector<dfFontGlyph> glyphs;
  std::vector<dfFontKerning> kerning;
};
