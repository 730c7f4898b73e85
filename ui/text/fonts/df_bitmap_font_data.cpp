/*
 * Turns a font description in JSON into checked fields, then copies them into a live font and its
 * atlas. ReadJson stops at the first fault it finds and leaves a message in error. Fields read up
 * to then keep their new values, so the object is ready for ApplyTo only after a true result. The
 * texture size is read before the glyphs because it sets the limits of their rows.
 */
#include "ui/text/fonts/df_bitmap_font_data.h"

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/json_read.h"

namespace {

// A row of integers, each within [low, high].
template <std::size_t N>
bool ReadRow(const nlohmann::json& row, const std::array<std::pair<int, int>, N>& ranges, std::array<int, N>& out) {
  if (!row.is_array() || row.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    // A number written as 3.0 is refused too, since it parses as a float.
    if (!row[i].is_number_integer()) return false;
    // Compared in 64 bits before narrowing: 4294967297 cast to int first would become 1 and could
    // pass.
    const std::int64_t value = row[i].get<std::int64_t>();
    if (value < ranges[i].first || value > ranges[i].second) return false;
    out[i] = static_cast<int>(value);
  }
  return true;
}

}  // namespace

bool dfBitmapFontData::ReadJson(const nlohmann::json& data, std::string& error) {
  if (!data.is_object()) {
    error = "a bitmap font is a JSON object";
    return false;
  }
  if (!engine::ReadBoundedInt(data, "size", 1, kMaxFontSize, size, error)) return false;
  if (!engine::ReadBoundedInt(data, "lineHeight", 1, kMaxFontSize * 4, lineHeight, error)) return false;
  if (!engine::ReadBoundedInt(data, "textureWidth", 1, kMaxTextureSize, textureWidth, error)) return false;
  if (!engine::ReadBoundedInt(data, "textureHeight", 1, kMaxTextureSize, textureHeight, error)) return false;
  for (const auto& [key, out] : {std::pair<const char*, std::string*>{"texture", &texture}, {"sprite", &sprite}}) {
    const auto it = data.find(key);
    if (it == data.end() || !it->is_string() || it->get<std::string>().empty()) {
      error = std::string("\"") + key + "\" must be a text";
      return false;
    }
    *out = it->get<std::string>();
  }
  if (!engine::Resources::IsPlainPath(texture)) {
    error = "\"texture\" must be a plain resource path";
    return false;
  }
  // Optional: without a text here the field keeps what it had.
  if (const auto it = data.find("face"); it != data.end() && it->is_string()) face = it->get<std::string>();

  const auto glyphList = data.find("glyphs");
  if (glyphList == data.end() || !glyphList->is_array() || glyphList->size() > kMaxGlyphs) {
    error = "\"glyphs\" must be a list of at most 65536 glyphs";
    return false;
  }
  glyphs.clear();
  glyphs.reserve(glyphList->size());
  const int offsetLimit = kMaxFontSize * 4;
  const std::array<std::pair<int, int>, 8> glyphRanges = {{{0, 0x10FFFF},
                                                           {0, textureWidth},
                                                           {0, textureHeight},
                                                           {0, textureWidth},
                                                           {0, textureHeight},
                                                           {-offsetLimit, offsetLimit},
                                                           {-offsetLimit, offsetLimit},
                                                           {-offsetLimit, offsetLimit}}};
  for (const nlohmann::json& row : *glyphList) {
    // The single ranges are not enough: in a texture 256 wide, x 250 and width 10 each pass, but
    // their sum of 260 reaches past the edge. ReadRow comes first in the test so that the sums use
    // filled values.
    std::array<int, 8> v{};
    // Each glyph must also lie inside the texture as a whole.
    if (!ReadRow(row, glyphRanges, v) || v[1] + v[3] > textureWidth || v[2] + v[4] > textureHeight) {
      error = "a glyph must be [id, x, y, width, height, xoffset, yoffset, xadvance] inside the texture";
      return false;
    }
    glyphs.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
  }

  // Cleared even when the optional list is absent, so pairs of an earlier read do not survive.
  kerning.clear();
  if (const auto list = data.find("kerning"); list != data.end()) {
    if (!list->is_array() || list->size() > kMaxKerningPairs) {
      error = "\"kerning\" must be a list of pairs";
      return false;
    }
    kerning.reserve(list->size());
    const std::array<std::pair<int, int>, 3> pairRanges = {{{0, 0x10FFFF}, {0, 0x10FFFF}, {-offsetLimit, offsetLimit}}};
    for (const nlohmann::json& row : *list) {
      std::array<int, 3> v{};
      if (!ReadRow(row, pairRanges, v)) {
        error = "a kerning pair must be [first, second, amount]";
        return false;
      }
      kerning.push_back({v[0], v[1], v[2]});
    }
  }
  return true;
}

void dfBitmapFontData::ApplyTo(dfFont& font, dfAtlas& atlas) const {
  atlas.texturePath = texture;
  // Added only when missing, so applying twice does not add it again. The region is in fractions
  // of the texture, so 0, 0, 1, 1 is the whole image.
  if (atlas.get_Item(sprite) == nullptr) {
    dfAtlasItem item;
    item.name = sprite;
    item.region = engine::Rect(0, 0, 1, 1);
    item.sizeInPixels = engine::Vector2(static_cast<float>(textureWidth), static_cast<float>(textureHeight));
    atlas.AddItem(item);
  }
  atlas.LoadResources();
  // The font is given the atlas's address, so the atlas must outlive the font's use of it.
  font.set_Atlas(&atlas);
  font.set_Sprite(sprite);
  font.SetMetrics(size, lineHeight);
  // The tables are copied, so this object can serve several fonts. The glyph map is invalidated
  // after both are replaced, so that lookups do not go on using the old ones.
  font.get_Glyphs() = glyphs;
  font.get_Kerning() = kerning;
  font.InvalidateGlyphMap();
}
