// Fuzz target: the bitmap font tables (assets/fonts/*.json) as dfBitmapFontData reads them,
// and the glyph and kerning lookups over whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "ui/text/fonts/df_bitmap_font_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  dfBitmapFontData font;
  std::string error;
  if (!font.ReadJson(json, error)) return 0;
  dfFont lookups;
  lookups.get_Glyphs() = font.glyphs;
  lookups.get_Kerning() = font.kerning;
  int previous = 0;
  for (const dfFontGlyph& glyph : font.glyphs) {
    if (lookups.GetGlyph(glyph.id) == nullptr) __builtin_trap();
    lookups.GetKerning(previous, glyph.id);
    previous = glyph.id;
  }
  return 0;
}
