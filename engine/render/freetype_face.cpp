/*
 * Draws glyphs with FreeType and hands them over as tightly packed coverage. Open and FromMemory
 * fill an Impl, which owns the library, the faces and any font bytes, and releases them even when
 * opening stops halfway. RenderGlyph picks a face for the style, sets its size, loads the outline,
 * thickens or slants it if the style has no face of its own, then renders and copies it. Ascent,
 * Descent and Kerning always measure the regular face, so they are the same for every style.
 */
#include "engine/render/freetype_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Oblique shear of synthesised italics: about 12 degrees, in 16.16 fixed point.
constexpr FT_Fixed kObliqueShear = 0x3800;
// Largest pixel size asked of FreeType; larger requests are refused as not in the face.
constexpr int kMaxPixelSize = 2048;

std::string FreeTypeError(const char* what, FT_Error code) { return std::string(what) + " (FreeType error " + std::to_string(code) + ")"; }

}  // namespace

struct FreeTypeFace::Impl {
  FT_Library library = nullptr;
  // One face per style; null entries are synthesised from faces[0].
  std::array<FT_Face, 4> faces{};
  std::array<int, 4> currentSize{};
  // Bytes of faces opened from memory must outlive the face.
  std::vector<std::uint8_t> memory;

  // Faces are released before the library they belong to. The memory member is destroyed after
  // this body, so its bytes are still there for FT_Done_Face.
  ~Impl() {
    for (FT_Face face : faces) {
      if (face != nullptr) FT_Done_Face(face);
    }
    if (library != nullptr) FT_Done_FreeType(library);
  }

  // The face that draws the style and whether bold and italic must be synthesised.
  FT_Face Select(FontStyle style, bool& embolden, bool& oblique, int& slot) {
    const int s = static_cast<int>(style) & 3;
    // Falls back to the regular face only: bold italic without its own file uses slot 0 with both
    // effects synthesised, even when a bold file is loaded.
    slot = faces[static_cast<std::size_t>(s)] != nullptr ? s : 0;
    embolden = (s & 1) != 0 && (slot & 1) == 0;
    oblique = (s & 2) != 0 && (slot & 2) == 0;
    return faces[static_cast<std::size_t>(slot)];
  }

  // The size belongs to the face and stays set between calls, so it is remembered per slot and set
  // only on a change. The initial 0 matches no request, because callers refuse sizes of 0 or less.
  bool SetSize(int slot, int size) {
    FT_Face face = faces[static_cast<std::size_t>(slot)];
    if (currentSize[static_cast<std::size_t>(slot)] == size) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    currentSize[static_cast<std::size_t>(slot)] = size;
    return true;
  }
};

FreeTypeFace::FreeTypeFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FreeTypeFace::~FreeTypeFace() = default;

std::unique_ptr<FreeTypeFace> FreeTypeFace::Open(const Files& files, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (const FT_Error code = FT_Init_FreeType(&impl->library)) {
    if (error) *error = FreeTypeError("cannot start FreeType", code);
    return nullptr;
  }
  // The order matches the FontStyle values, since Select indexes faces by style.
  const std::array<const std::filesystem::path*, 4> paths = {&files.regular, &files.bold, &files.italic,
                                                             &files.boldItalic};
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (paths[i]->empty()) {
      if (i == 0) {
        if (error) *error = "no regular face given";
        return nullptr;
      }
      continue;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*paths[i], ec)) {
      if (error) *error = "font file not found: " + paths[i]->string();
      return nullptr;
    }
    if (const FT_Error code = FT_New_Face(impl->library, paths[i]->c_str(), 0, &impl->faces[i])) {
      impl->faces[i] = nullptr;
      if (error) *error = FreeTypeError(("cannot read font file " + paths[i]->string()).c_str(), code);
      return nullptr;
    }
  }
  return std::unique_ptr<FreeTypeFace>(new FreeTypeFace(std::move(impl)));
}

std::unique_ptr<FreeTypeFace> FreeTypeFace::FromMemory(std::vector<std::uint8_t> bytes, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (const FT_Error code = FT_Init_FreeType(&impl->library)) {
    if (error) *error = FreeTypeError("cannot start FreeType", code);
    return nullptr;
  }
  // FreeType reads the buffer in place instead of copying it, so the bytes move to their final
  // owner before the face is opened.
  impl->memory = std::move(bytes);
  if (const FT_Error code = FT_New_Memory_Face(impl->library, impl->memory.data(),
                                               static_cast<FT_Long>(impl->memory.size()), 0, &impl->faces[0])) {
    impl->faces[0] = nullptr;
    if (error) *error = FreeTypeError("cannot read font data", code);
    return nullptr;
  }
  // A face must be scalable to draw at every size.
  if (!FT_IS_SCALABLE(impl->faces[0])) {
    if (error) *error = "font data is not a scalable face";
    return nullptr;
  }
  return std::unique_ptr<FreeTypeFace>(new FreeTypeFace(std::move(impl)));
}

bool FreeTypeFace::RenderGlyph(char32_t character, int size, FontStyle style, GlyphImage& out) {
  if (size <= 0 || size > kMaxPixelSize) return false;
  bool embolden = false;
  bool oblique = false;
  int slot = 0;
  FT_Face face = impl_->Select(style, embolden, oblique, slot);
  if (face == nullptr || !impl_->SetSize(slot, size)) return false;
  const FT_UInt index = FT_Get_Char_Index(face, character);
  // Index 0 is the face's missing-glyph box; refusing it lets the caller treat the character as
  // absent.
  if (index == 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return false;
  FT_GlyphSlot glyph = face->glyph;
  FT_Pos extra = 0;
  if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (embolden) {
      // The thickening is 1/24 of the em in 1/64 pixels, at least half a pixel: 48 pixels give
      // 3072 / 24 = 128, or 2 pixels, while 10 pixels give 26, raised to 32. It applies to x
      // alone, so the height stays the same.
      extra = std::max<FT_Pos>(FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24, 32);
      FT_Outline_EmboldenXY(&glyph->outline, extra, 0);
    }
    if (oblique) {
      // Moves x by 0x3800 / 0x10000 = 0.21875 of y: a point 32 pixels above the baseline goes 7 to
      // the right, and one below it goes left.
      FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
      FT_Outline_Transform(&glyph->outline, &shear);
    }
  }
  if (FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = glyph->bitmap;
  // An empty bitmap, such as a space, passes in any mode because its advance is still needed.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows != 0 && bitmap.width != 0) return false;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = glyph->bitmap_left;
  out.top = glyph->bitmap_top;
  // Emboldening widens the advance as well: 640 + 32 gives 672 / 64 = 10.5 pixels.
  out.advance = static_cast<float>(glyph->advance.x + extra) / 64.0f;
  out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int row = 0; row < out.height; ++row) {
    // Rows in the bitmap are pitch bytes apart, which can be more than the width, so they are
    // copied one by one.
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::copy(source, source + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
  }
  return true;
}

float FreeTypeFace::Ascent(int size) {
  if (size <= 0 || size > kMaxPixelSize || !impl_->SetSize(0, size)) return 0.0f;
  return static_cast<float>(impl_->faces[0]->size->metrics.ascender) / 64.0f;
}

float FreeTypeFace::Descent(int size) {
  if (size <= 0 || size > kMaxPixelSize || !impl_->SetSize(0, size)) return 0.0f;
  // FreeType's descender is negative below the baseline, so the sign is turned: -320 gives 5
  // pixels.
  return static_cast<float>(-impl_->faces[0]->size->metrics.descender) / 64.0f;
}

int FreeTypeFace::Kerning(char32_t left, char32_t right, int size) {
  FT_Face face = impl_->faces[0];
  if (!FT_HAS_KERNING(face) || size <= 0 || size > kMaxPixelSize || !impl_->SetSize(0, size)) return 0;
  FT_Vector delta{};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                     &delta) != 0) {
    return 0;
  }
  // The result is signed: a delta of -128 is -2, pulling the pair together.
  return static_cast<int>(std::lround(static_cast<double>(delta.x) / 64.0));
}

}  // namespace engine
