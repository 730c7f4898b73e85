#pragma once
// An engine font: a face (GlyphSource) whose glyphs are rasterised on request into one
// dynamic glyph texture, and the character information text layout reads back.
//
// Glyph rectangle (CharacterInfo::vert), in pixels at the requested size s, y up:
//   x      = from the pen position to the glyph image's left edge;
//   y      = the glyph image's top edge measured upward from the baseline, less the face's
//            line height at s (ascent + descent), plus (s - fontSize()). So y is measured
//            from a reference line one line height above the baseline, moved by the size
//            difference from the font's nominal size;
//   width  = the image width; height = minus the image height (top + height is the bottom).
// With a toolkit font whose line height is the face's and whose baseline is the face's
// ascent, the toolkit's placements (top = line top + y + n - s + line height - baseline,
// and for markup boxes top = descent * s / n + y + n - s) put the glyph's baseline one
// baseline below the line's top.
//
// The texture is white RGBA32 with the glyph coverage in alpha, drawn by the text shader.
// When it is full it grows (doubling up to its largest size) and every glyph is packed
// anew; at the largest size only the glyphs of the current request are kept. Either way
// every UV handed out earlier is stale, and textureRebuilt fires once the request is done.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/event.h"
#include "engine/math/rect.h"
#include "engine/object.h"
#include "engine/render/material.h"
#include "engine/render/texture2d.h"

namespace engine {

enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct CharacterInfo {
  int index = 0;
  // Texture coordinates of the glyph image in the font texture.
  Rect uv{};
  // Glyph rectangle as the header describes.
  Rect vert{};
  // Pen advance in pixels.
  float advance = 0.0f;
  int size = 0;
  FontStyle style = FontStyle::Normal;
  // The image lies rotated in the texture (this packer never rotates).
  bool flipped = false;
};

// One rasterised glyph.
struct GlyphImage {
  int width = 0;
  int height = 0;
  // From the pen position to the image's left edge, and from the baseline up to its top row.
  int left = 0;
  int top = 0;
  float advance = 0.0f;
  // width x height coverage bytes, top row first.
  std::vector<std::uint8_t> coverage;
};

// A face that rasterises glyphs at any pixel size and style.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // False when the face has no glyph for the character.
  virtual bool RenderGlyph(char32_t character, int size, FontStyle style, GlyphImage& out) = 0;
  // Distances above and below the baseline, in pixels, both positive.
  virtual float Ascent(int size) = 0;
  virtual float Descent(int size) = 0;
};

class Font final : public Object {
 public:
  static constexpr int kInitialTextureSize = 256;
  static constexpr int kMaxTextureSize = 4096;

  // `maxTextureSize` (at least the initial size) bounds how far the texture may grow.
  Font(std::string name, int fontSize, std::unique_ptr<GlyphSource> source, int maxTextureSize = kMaxTextureSize);
  ~Font() override;

  // Nominal size: the size a request of size 0 means.
  int fontSize() const { return fontSize_; }

  // Puts the characters' glyphs at the size and style into the texture (those already
  // there stay). Size 0 or less means fontSize().
  void RequestCharactersInTexture(std::u16string_view characters, int size = 0, FontStyle style = FontStyle::Normal);
  // False for a character that is not in the texture at that size and style (never
  // requested, dropped by a rebuild, or not in the face).
  bool GetCharacterInfo(char16_t character, CharacterInfo& info, int size = 0,
                        FontStyle style = FontStyle::Normal) const;

  // Face metrics at a size (0 means fontSize()), whole pixels.
  int ascent(int size = 0) const;
  int lineHeight(int size = 0) const;

  Texture2D* texture() const { return texture_.get(); }
  // Text shader, the glyph texture as its main texture.
  Material* material() const { return material_.get(); }

  // Raised with this font after the texture was rebuilt (grown or cleared).
  Event<Font*> textureRebuilt;

  // Glyphs held in the texture (tests and diagnostics).
  std::size_t glyphCount() const { return glyphs_.size(); }

 protected:
  void DestroyObject() override { MarkDestroyed(); }

 private:
  struct Glyph {
    CharacterInfo info;
    GlyphImage image;
    // Packed position, pixels from the texture's top-left corner.
    int x = 0;
    int y = 0;
  };
  using Key = std::uint64_t;
  static Key MakeKey(char32_t character, int size, FontStyle style);

  int ResolveSize(int size) const { return size > 0 ? size : fontSize_; }
  // Places the glyph on the current shelf; false when the texture is full.
  bool Place(Glyph& glyph);
  void Blit(const Glyph& glyph);
  void Rebuild(int width, int height);
  void UpdateUV(Glyph& glyph) const;

  int fontSize_;
  int maxTextureSize_;
  std::unique_ptr<GlyphSource> source_;
  std::unique_ptr<Texture2D> texture_;
  std::unique_ptr<Material> material_;
  std::unordered_map<Key, Glyph> glyphs_;
  // Characters the face lacks, so they are not rasterised again on every request.
  std::unordered_map<Key, bool> missing_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  GlyphImage scratch_;
};

}  // namespace engine
