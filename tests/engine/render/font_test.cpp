/*
 * Checks the font's glyph texture: characters are requested for a size and style, rasterised into
 * a shared texture, and then looked up for their rectangle, advance and texture coordinates. Most
 * tests use a synthetic glyph source with fixed metrics, which makes exact numbers and texture
 * capacity predictable, while the later ones load real system faces and check relations between
 * glyphs. A lookup answers only after a matching request, and a later request can rebuild the
 * texture, so coordinates are read again after it. The last tests cover how loading reports a
 * missing or unreadable font file.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/freetype_face.h"
#include "engine/render/system_fonts.h"
#include "support/synthetic_glyph_source.h"

namespace {

using engine::CharacterInfo;
using engine::Font;
using engine::FontStyle;

// Characters in the argument are ones the source has no glyph for. The font takes ownership of the
// source, and its own size is 16.
std::unique_ptr<Font> Synthetic(std::u16string missing = {}) {
  return std::make_unique<Font>("Synthetic", 16, std::make_unique<testfont::SyntheticGlyphSource>(std::move(missing)));
}

TEST(Font, AnswersCharacterInfoOnlyForRequestedCharacters) {
  auto font = Synthetic(u"#");
  CharacterInfo info;
  EXPECT_FALSE(font->GetCharacterInfo(u'a', info));
  font->RequestCharactersInTexture(u"ab #", 16);
  ASSERT_TRUE(font->GetCharacterInfo(u'a', info));
  // The rectangle is measured downwards, hence the negative height: y is 16 - 20 = -4, and it runs
  // from there to -24.
  EXPECT_EQ(info.vert, engine::Rect(0, -4, 10, -20));  // top 16 above the baseline, line height 20
  EXPECT_EQ(info.advance, 10.0f);
  EXPECT_FALSE(info.flipped);
  EXPECT_TRUE(font->GetCharacterInfo(u' ', info));
  EXPECT_FALSE(font->GetCharacterInfo(u'#', info));  // not in the face
  // Size and style are part of the key. Only size 16 in the normal style was requested, so neither
  // 17 nor bold finds the glyph.
  EXPECT_FALSE(font->GetCharacterInfo(u'a', info, 17));
  EXPECT_FALSE(font->GetCharacterInfo(u'a', info, 16, FontStyle::Bold));
  EXPECT_EQ(font->lineHeight(), 20);
  EXPECT_EQ(font->ascent(), 16);
}

TEST(Font, RectangleYFollowsTheSizeDifference) {
  auto font = Synthetic();
  font->RequestCharactersInTexture(u"a", 32);
  CharacterInfo info;
  ASSERT_TRUE(font->GetCharacterInfo(u'a', info, 32));
  // Works out to 12, against -4 at the font's own size: the 16 units between requested and own
  // size are added to y.
  EXPECT_EQ(info.vert.y, 16.0f - 20.0f + (32 - 16));
}

TEST(Font, GlyphCoverageLandsInTheAlphaOfAWhiteTexture) {
  auto font = Synthetic();
  font->RequestCharactersInTexture(u"a");
  CharacterInfo info;
  ASSERT_TRUE(font->GetCharacterInfo(u'a', info));
  const engine::Texture2D* texture = font->texture();
  // The middle of the glyph's rectangle, away from its edges, so nearest sampling lands inside the
  // glyph. The padding check further down steps half a texel past the right edge, onto the centre
  // of the neighbouring texel.
  const float u = info.uv.x + info.uv.width / 2;
  const float v = info.uv.y + info.uv.height / 2;
  EXPECT_EQ(texture->SampleNearest(u, v), engine::Color32(255, 255, 255, 255));
  // Just outside the glyph (the padding) nothing is drawn.
  EXPECT_EQ(texture->SampleNearest(info.uv.xMax() + 0.5f / texture->width(), v).a, 0);
  EXPECT_EQ(font->material()->mainTexture(), texture);
}

TEST(Font, FullTextureGrowsAndTellsItsListeners) {
  auto font = Synthetic();
  int rebuilt = 0;
  font->textureRebuilt.AddListener([&rebuilt](Font*) { ++rebuilt; });
  std::u16string many;
  for (char16_t c = 0x100; c < 0x100 + 400; ++c) many.push_back(c);
  font->RequestCharactersInTexture(many);
  // One request raises the event once, however many glyphs it adds. Listeners need it because
  // coordinates read before the growth no longer fit the larger texture.
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(font->texture()->width(), 512);
  // Every glyph is still there, each in its own place.
  std::set<std::pair<float, float>> places;
  CharacterInfo info;
  for (char16_t c : many) {
    ASSERT_TRUE(font->GetCharacterInfo(c, info));
    EXPECT_GE(info.uv.x, 0.0f);
    EXPECT_LE(info.uv.xMax(), 1.0f);
    EXPECT_GE(info.uv.y, 0.0f);
    // The set drops equal positions, so its size matches the number of characters only if no two
    // glyphs share a corner.
    places.insert({info.uv.x, info.uv.y});
  }
  EXPECT_EQ(places.size(), many.size());
  const std::uint32_t version = font->texture()->version();
  font->RequestCharactersInTexture(many);  // nothing new: no rebuild, no new upload
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(font->texture()->version(), version);
}

TEST(Font, AtItsLargestSizeTheTextureKeepsOnlyTheCurrentRequest) {
  // The last argument caps the texture at its starting size, so it cannot grow and has to discard
  // glyphs instead.
  Font font("Small", 16, std::make_unique<testfont::SyntheticGlyphSource>(), Font::kInitialTextureSize);
  int rebuilt = 0;
  font.textureRebuilt.AddListener([&rebuilt](Font*) { ++rebuilt; });
  std::u16string first;
  std::u16string second;
  // The two ranges, 0x100 to 0x195 and 0x300 to 0x395, do not overlap, so any glyph found from the
  // first one later would be a leftover.
  for (char16_t c = 0; c < 150; ++c) {
    first.push_back(static_cast<char16_t>(0x100 + c));
    second.push_back(static_cast<char16_t>(0x300 + c));
  }
  font.RequestCharactersInTexture(first);
  EXPECT_EQ(rebuilt, 0);
  font.RequestCharactersInTexture(second);  // 300 glyphs do not fit in 256 x 256
  // Listeners are told although the size stays the same, since the glyphs they had placed are
  // gone.
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(font.texture()->width(), Font::kInitialTextureSize);
  CharacterInfo info;
  for (char16_t c : second) EXPECT_TRUE(font.GetCharacterInfo(c, info));
  int kept = 0;
  for (char16_t c : first) kept += font.GetCharacterInfo(c, info) ? 1 : 0;
  EXPECT_EQ(kept, 0);
  // The count confirms that the dropped glyphs are forgotten, not merely hidden from lookup.
  EXPECT_EQ(font.glyphCount(), second.size());
}

TEST(Font, DejaVuRendersRealGlyphsInEveryStyle) {
  std::string error;
  // Needs the system's font files to be installed; the error text is printed if loading fails.
  std::unique_ptr<Font> font = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, 16, &error);
  ASSERT_NE(font, nullptr) << error;
  std::set<std::uint8_t> seen;
  for (const FontStyle style : {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
    SCOPED_TRACE(static_cast<int>(style));
    font->RequestCharactersInTexture(u"Hg ", 16, style);
    CharacterInfo h;
    CharacterInfo g;
    ASSERT_TRUE(font->GetCharacterInfo(u'H', h, 16, style));
    ASSERT_TRUE(font->GetCharacterInfo(u'g', g, 16, style));
    // Real metrics depend on the face, so only signs and rough bounds are checked. With a negative
    // height, y plus height is the glyph's bottom edge, and a lower value reaches further down.
    EXPECT_LT(h.vert.height, 0.0f);
    EXPECT_GT(h.advance, 5.0f);
    // The descender reaches further down than the capital.
    EXPECT_LT(g.vert.y + g.vert.height, h.vert.y + h.vert.height);
  }
  // The temporary CharacterInfo lives until the end of the full expression, long enough for the
  // call to write through its reference.
  EXPECT_FALSE(font->GetCharacterInfo(u'\u4e2d', *std::make_unique<CharacterInfo>()));
}

TEST(Font, CjkFaceSynthesisesItsStyles) {
  std::string error;
  std::unique_ptr<Font> font = engine::SystemFonts::Load(engine::SystemFontFamily::Cjk, 16, &error);
  ASSERT_NE(font, nullptr) << error;
  font->RequestCharactersInTexture(u"\u4e2d", 16, FontStyle::Normal);
  // Both styles are requested at the same size and must be held side by side, so the second
  // request does not replace the first.
  font->RequestCharactersInTexture(u"\u4e2d", 16, FontStyle::BoldAndItalic);
  CharacterInfo plain;
  CharacterInfo styled;
  ASSERT_TRUE(font->GetCharacterInfo(u'\u4e2d', plain, 16, FontStyle::Normal));
  ASSERT_TRUE(font->GetCharacterInfo(u'\u4e2d', styled, 16, FontStyle::BoldAndItalic));
  EXPECT_GT(styled.vert.width, plain.vert.width);  // emboldened and sheared
}

TEST(SystemFonts, NamesThePackageOfAMissingFile) {
  EXPECT_EQ(engine::SystemFonts::CheckInstalled(), "");
  std::string error;
  // Only the first face has a path. Open must return null and name that path in the error, so that
  // a user can tell which file is absent.
  engine::FreeTypeFace::Files files{"/nonexistent/DejaVuSans.ttf", {}, {}, {}};
  EXPECT_EQ(engine::FreeTypeFace::Open(files, &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos);
  for (const engine::SystemFontFile& file : engine::SystemFonts::RequiredFiles()) {
    EXPECT_FALSE(file.package.empty());
  }
}

TEST(FreeTypeFace, RefusesBytesThatAreNoFont) {
  std::string error;
  // Failure shows in two ways, a null result and a filled error text, and callers can rely on
  // both.
  EXPECT_EQ(engine::FreeTypeFace::FromMemory({1, 2, 3, 4}, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
