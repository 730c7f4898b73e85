/*
 * Rasterises requested characters into one shared texture and answers layout lookups from the same
 * table. RequestCharactersInTexture skips what glyphs_ and missing_ already know and fills in the
 * metrics; Place then finds a cell on the current shelf and Blit writes the coverage there. When
 * Place fails, Rebuild resets the shelf cursor and packs the held glyphs again from their kept
 * coverage, without rasterising. GetCharacterInfo only reads glyphs_, so a request has to come
 * first.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/render/shader.h"

namespace engine {

namespace {
// Empty texels around every glyph, so bilinear sampling never bleeds a neighbour in.
constexpr int kPadding = 1;
}  // namespace

// A size of 0 or less becomes 16, so ResolveSize always yields a positive size. The material is
// given a bare pointer to the texture, so the two must be kept and destroyed together.
Font::Font(std::string name, int fontSize, std::unique_ptr<GlyphSource> source, int maxTextureSize)
    : Object(name),
      fontSize_(fontSize > 0 ? fontSize : 16),
      maxTextureSize_(std::clamp(maxTextureSize, kInitialTextureSize, kMaxTextureSize)),
      source_(std::move(source)) {
  texture_ = std::make_unique<Texture2D>(kInitialTextureSize, kInitialTextureSize, name + " glyphs");
  texture_->wrapMode = TextureWrapMode::Clamp;
  texture_->filterMode = FilterMode::Point;
  material_ = std::make_unique<Material>(Shader::Find(Shader::kUnlitTextName), name);
  material_->set_mainTexture(texture_.get());
}

Font::~Font() {
  if (material_) Object::DestroyImmediate(material_.get());
  if (texture_) Object::DestroyImmediate(texture_.get());
}

// Gives each part its own bits: 'A' (0x41) at size 16 in Bold makes 0x4100001001. A size has to
// fit 16 bits, or two sizes would share a key.
Font::Key Font::MakeKey(char32_t character, int size, FontStyle style) {
  return (static_cast<Key>(character) << 32) | (static_cast<Key>(static_cast<std::uint16_t>(size)) << 8) |
         static_cast<Key>(static_cast<int>(style) & 0xFF);
}

int Font::ascent(int size) const { return static_cast<int>(std::lround(source_->Ascent(ResolveSize(size)))); }

int Font::lineHeight(int size) const {
  const int s = ResolveSize(size);
  // The sum is rounded once: 12.4 and 3.4 give 16, where rounding each first would give 15.
  return static_cast<int>(std::lround(source_->Ascent(s) + source_->Descent(s)));
}

void Font::RequestCharactersInTexture(std::u16string_view characters, int size, FontStyle style) {
  const int s = ResolveSize(size);
  // Sizes are kept in 16 bits of the key; nobody draws text 65536 pixels tall.
  if (s > 0xFFFF) return;
  bool rebuilt = false;
  bool added = false;
  for (const char16_t c : characters) {
    const Key key = MakeKey(c, s, style);
    if (glyphs_.count(key) != 0 || missing_.count(key) != 0) continue;
    scratch_ = GlyphImage();
    if (!source_->RenderGlyph(c, s, style, scratch_)) {
      missing_.emplace(key, true);
      continue;
    }
    Glyph glyph;
    glyph.image = std::move(scratch_);
    glyph.image.width = std::max(glyph.image.width, 0);
    glyph.image.height = std::max(glyph.image.height, 0);
    // Makes the coverage exactly width x height bytes, the range Blit reads, whatever the source
    // returned.
    glyph.image.coverage.resize(static_cast<std::size_t>(glyph.image.width) * glyph.image.height);
    CharacterInfo& info = glyph.info;
    info.index = c;
    info.size = s;
    info.style = style;
    info.advance = glyph.image.advance;
    // With a nominal size of 16, a request at 32, a line height of 38 and a top of 24, y is 24 -
    // 38 + 16 = 2.
    info.vert = Rect(static_cast<float>(glyph.image.left),
                     static_cast<float>(glyph.image.top) - static_cast<float>(lineHeight(s)) +
                         static_cast<float>(s - fontSize_),
                     static_cast<float>(glyph.image.width), -static_cast<float>(glyph.image.height));
    const int needW = glyph.image.width + 2 * kPadding;
    const int needH = glyph.image.height + 2 * kPadding;
    // No rebuild could make room for this one: at a limit of 256, an image 255 wide needs 257 with
    // its padding. Noting it as missing stops later requests from rasterising it again.
    if (needW > maxTextureSize_ || needH > maxTextureSize_) {
      missing_.emplace(key, true);
      continue;
    }
    // Stored before it is placed, so that when the texture is full the rebuild below packs this
    // glyph with the rest.
    auto [it, inserted] = glyphs_.emplace(key, std::move(glyph));
    added = true;
    if (Place(it->second)) {
      Blit(it->second);
      continue;
    }
    // Full: grow and pack everything again, or at the largest size keep only this request.
    int width = texture_->width();
    int height = texture_->height();
    if (width < maxTextureSize_ || height < maxTextureSize_) {
      // With a limit of 1000, a side goes from 256 to 512 and then to 1000.
      Rebuild(std::min(width * 2, maxTextureSize_), std::min(height * 2, maxTextureSize_));
    } else {
      std::unordered_set<char16_t> wanted(characters.begin(), characters.end());
      for (auto g = glyphs_.begin(); g != glyphs_.end();) {
        const bool keep = g->second.info.size == s && g->second.info.style == style &&
                          wanted.count(static_cast<char16_t>(g->second.info.index)) != 0;
        g = keep ? std::next(g) : glyphs_.erase(g);
      }
      Rebuild(width, height);
    }
    rebuilt = true;
  }
  // Only a changed texture is stamped: an unchanged one need not be uploaded again.
  if (added) texture_->Apply();
  // A rebuild only follows an added glyph, so Apply has already run when the handlers are called.
  if (rebuilt) textureRebuilt.Invoke(this);
}

bool Font::GetCharacterInfo(char16_t character, CharacterInfo& info, int size, FontStyle style) const {
  const auto found = glyphs_.find(MakeKey(character, ResolveSize(size), style));
  if (found == glyphs_.end()) return false;
  info = found->second.info;
  return true;
}

bool Font::Place(Glyph& glyph) {
  const int w = glyph.image.width + 2 * kPadding;
  const int h = glyph.image.height + 2 * kPadding;
  // A 10 x 12 image takes a 12 x 14 cell. At shelfX_ 250 in a texture 256 wide it would end at
  // 262, so a new shelf opens below the tallest cell of this one.
  if (shelfX_ + w > texture_->width()) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > texture_->height() || w > texture_->width()) return false;
  glyph.x = shelfX_ + kPadding;
  glyph.y = shelfY_ + kPadding;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  UpdateUV(glyph);
  return true;
}

// For y 1 and height 12 in a texture 256 high, vTop is 255/256 and vBottom 243/256, which bound
// rows 254 down to 243, the ones Blit writes.
void Font::UpdateUV(Glyph& glyph) const {
  const float width = static_cast<float>(texture_->width());
  const float height = static_cast<float>(texture_->height());
  // Texture rows count from the bottom; the packer counts from the top.
  const float vTop = 1.0f - static_cast<float>(glyph.y) / height;
  const float vBottom = 1.0f - static_cast<float>(glyph.y + glyph.image.height) / height;
  glyph.info.uv = Rect(static_cast<float>(glyph.x) / width, vBottom, static_cast<float>(glyph.image.width) / width,
                       vTop - vBottom);
}

void Font::Blit(const Glyph& glyph) {
  const GlyphImage& image = glyph.image;
  const int textureHeight = texture_->height();
  for (int row = 0; row < image.height; ++row) {
    for (int col = 0; col < image.width; ++col) {
      const std::uint8_t a = image.coverage[static_cast<std::size_t>(row) * image.width + col];
      texture_->SetPixel32(glyph.x + col, textureHeight - 1 - (glyph.y + row), Color32(255, 255, 255, a));
    }
  }
}

void Font::Rebuild(int width, int height) {
  texture_->Resize(width, height);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  // Tallest first packs shelves tightly; the order is deterministic for equal heights.
  std::vector<Glyph*> order;
  order.reserve(glyphs_.size());
  // The map's elements stay where they are until erased, so these pointers hold through the sort
  // and the packing.
  for (auto& [key, glyph] : glyphs_) order.push_back(&glyph);
  std::sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) {
    if (a->image.height != b->image.height) return a->image.height > b->image.height;
    if (a->info.size != b->info.size) return a->info.size < b->info.size;
    if (a->info.style != b->info.style) return a->info.style < b->info.style;
    return a->info.index < b->info.index;
  });
  std::vector<Glyph*> dropped;
  for (Glyph* glyph : order) {
    if (Place(*glyph)) Blit(*glyph);
    else dropped.push_back(glyph);
  }
  // Only possible at the largest size with one request wider than the whole texture.
  for (Glyph* glyph : dropped) {
    glyphs_.erase(MakeKey(static_cast<char32_t>(glyph->info.index), glyph->info.size, glyph->info.style));
  }
}

}  // namespace engine
