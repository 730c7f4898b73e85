// Fuzz target: font files as FreeType reads them for engine::Font, and the rasterising and
// packing of a few glyphs in every style and at a few sizes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/freetype_face.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<engine::FreeTypeFace> face =
      engine::FreeTypeFace::FromMemory(std::vector<std::uint8_t>(data, data + size));
  if (!face) return 0;
  face->Kerning(U'A', U'V', 16);
  engine::Font font("fuzz", 16, std::move(face));
  for (const int pixels : {1, 16, 97}) {
    for (const engine::FontStyle style : {engine::FontStyle::Normal, engine::FontStyle::Bold,
                                          engine::FontStyle::Italic, engine::FontStyle::BoldAndItalic}) {
      font.RequestCharactersInTexture(u"Ag \u00e9\u4e2d\t", pixels, style);
      engine::CharacterInfo info;
      font.GetCharacterInfo(u'A', info, pixels, style);
    }
  }
  font.lineHeight(40);
  return 0;
}
