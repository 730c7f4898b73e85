#pragma once
// A GlyphSource over FreeType faces: one face file per style where the family has one; a
// style without its own file is synthesised from the regular face (bold by emboldening
// the outline, italic by an oblique shear).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"

namespace engine {

class FreeTypeFace final : public GlyphSource {
 public:
  // Face files by style; an empty path means "synthesise from the regular face".
  struct Files {
    std::filesystem::path regular;
    std::filesystem::path bold;
    std::filesystem::path italic;
    std::filesystem::path boldItalic;
  };

  ~FreeTypeFace() override;

  // Null with `error` filled when a file is missing or FreeType refuses it.
  static std::unique_ptr<FreeTypeFace> Open(const Files& files, std::string* error = nullptr);
  // A face read from bytes in memory (every style synthesised); null when FreeType
  // refuses them.
  static std::unique_ptr<FreeTypeFace> FromMemory(std::vector<std::uint8_t> bytes, std::string* error = nullptr);

  bool RenderGlyph(char32_t character, int size, FontStyle style, GlyphImage& out) override;
  float Ascent(int size) override;
  float Descent(int size) override;

  // Kerning between two characters at a size, in pixels (0 without a kerning table).
  int Kerning(char32_t left, char32_t right, int size);

 private:
  struct Impl;
  explicit FreeTypeFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
