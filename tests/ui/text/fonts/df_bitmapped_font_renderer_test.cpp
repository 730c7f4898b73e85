#include "ui/text/fonts/df_bitmapped_font_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/player.h"
#include "ui/core/df_exceptions.h"
#include "ui/support/text_fixtures.h"

namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

class BitmapRendererTest : public testing::Test {
 protected:
  // A renderer as a label would set it up, in world units of one pixel.
  dfTextRenderer::Scoped Renderer(Vector2 maxSize, bool wordWrap = true) {
    // Renderers are pooled, and some settings, such as the maximum size and tab size, survive from
    // the previous user, so they are set again here. Shadow and outline get their colours and
    // offsets but stay off until a test turns them on.
    dfTextRenderer::Scoped renderer(fonts.bitmap->ObtainRenderer());
    renderer->set_MaxSize(maxSize);
    renderer->set_WordWrap(wordWrap);
    renderer->set_PixelRatio(1.0f);
    renderer->set_Origin(Vector3(0, 0, 0));
    renderer->set_ShadowColor(Color32(0, 0, 0, 255));
    renderer->set_ShadowOffset(Vector2(1, -1));
    renderer->set_OutlineColor(Color32(0, 0, 255, 255));
    renderer->set_OutlineSize(1);
    renderer->set_TabSize(30);
    return renderer;
  }

  // Declared before the fonts, so it is constructed first and destroyed last.
  engine::Player player;
  uitest::TextFixtures fonts;
  dfRenderData data;
};

TEST_F(BitmapRendererTest, WrapsAWordsTextIntoLines) {
  const std::u16string text = u"aa bb cc";
  auto renderer = Renderer(Vector2(55, 100));
  renderer->Render(text, data);
  // "aa bb" is 20 + 10 + 20 = 50 wide and fits into 55; adding " cc" would make 80, so it wraps.
  EXPECT_EQ(renderer->get_LineCount(), 2);
  EXPECT_EQ(renderer->get_RenderedSize(), Vector2(50, 40));
  // Six letters with four corners each. The spaces take up width but add no quads.
  EXPECT_EQ(data.Vertices.Count(), 24);
  EXPECT_EQ(data.Triangles.Count(), 36);
  // "cc" starts the second line, one line height down.
  EXPECT_EQ(data.Vertices[16], Vector3(0, -20, 0));
  // The lower right corner of the first "c": 10 across, and two line heights down.
  EXPECT_EQ(data.Vertices[18], Vector3(10, -40, 0));
  EXPECT_EQ(renderer->Measure(text), Vector2(50, 40));
}

TEST_F(BitmapRendererTest, ShadowAndOutlineMultiplyTheQuads) {
  const std::u16string text = u"aa bb cc";
  // A shadow adds one copy of each quad and an outline adds four. With both, a letter takes 1 + 4
  // + 1 = 6 quads, so six letters give 6 * 6 * 4 = 144 vertices.
  const struct {
    const char* name;
    bool shadow;
    bool outline;
    int vertices;
  } rows[] = {
      {"plain", false, false, 24},
      {"shadow", true, false, 48},
      {"outline", false, true, 120},
      {"both", true, true, 144},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfRenderData out;
    auto renderer = Renderer(Vector2(55, 100));
    renderer->set_Shadow(row.shadow);
    renderer->set_Outline(row.outline);
    renderer->Render(text, out);
    EXPECT_EQ(out.Vertices.Count(), row.vertices);
    if (row.shadow) {
      // The shadow comes first, shifted by its offset, in its own colour.
      EXPECT_EQ(out.Vertices[0], Vector3(1, -1, 0));
      EXPECT_EQ(out.Colors[0], Color32(0, 0, 0, 255));
    }
    if (row.outline) {
      // The shadow's four vertices come before the outline's. The first outline copy is shifted by
      // (-1, -1), and the fourth, 12 vertices later, by (1, 1).
      const int first = row.shadow ? 4 : 0;
      EXPECT_EQ(out.Vertices[first], Vector3(-1, -1, 0));
      EXPECT_EQ(out.Vertices[first + 12], Vector3(1, 1, 0));
      EXPECT_EQ(out.Colors[first], Color32(0, 0, 255, 255));
    }
    // The glyph itself closes each group, in the text colour.
    const int glyph = row.vertices / 6 - 4;
    // Dividing by the six letters gives the vertices per letter, and stepping back 4 gives its
    // last quad: with both effects, 144 / 6 - 4 = 20.
    EXPECT_EQ(out.Colors[glyph], Color32(255, 255, 255, 255));
  }
}

TEST_F(BitmapRendererTest, AlignsEachLine) {
  const std::u16string text = u"aa";
  const struct {
    // Going by the expected x, 0 keeps the left edge, 2 takes up the whole spare width of 55 - 20,
    // and 1 and 3 both centre this line.
    int alignment;
    float x;
  } rows[] = {{0, 0}, {2, 35}, {1, 17}, {3, 17}};  // 35 font pixels to spare; centring floors 17.5
  for (const auto& row : rows) {
    SCOPED_TRACE(row.alignment);
    dfRenderData out;
    auto renderer = Renderer(Vector2(55, 100));
    renderer->set_TextAlignment(row.alignment);
    renderer->Render(text, out);
    EXPECT_EQ(out.Vertices[0].x, row.x);
  }
}

TEST_F(BitmapRendererTest, OpacityReplacesEveryAlpha) {
  const std::u16string text = u"[color #00FF00]a[/color]b";
  auto renderer = Renderer(Vector2(100, 100));
  renderer->set_ProcessMarkup(true);
  renderer->set_Opacity(0.5f);
  renderer->set_Shadow(true);
  // The alpha of 10 must not show up in the result: opacity 0.5 gives 127 from 255 * 0.5 = 127.5
  // cut down, whatever alpha the colour had.
  renderer->set_DefaultColor(Color32(255, 255, 255, 10));
  renderer->Render(text, data);
  // Two letters with a shadow and a glyph quad each. The glyph of "a" therefore starts at 4 and
  // that of "b" at 12.
  ASSERT_EQ(data.Colors.Count(), 16);
  for (const Color32& c : data.Colors) EXPECT_EQ(c.a, 127);
  EXPECT_EQ(data.Colors[4], Color32(0, 255, 0, 127));
  EXPECT_EQ(data.Colors[12], Color32(255, 255, 255, 127));
}

TEST_F(BitmapRendererTest, ColourTagsPushAndPop) {
  const struct {
    const char* name;
    std::u16string text;
    // One colour per drawn letter. The tags themselves must add no quads, which the count check
    // below relies on.
    std::vector<Color32> glyphColors;
  } rows[] = {
      {"nested tags restore the outer colour", u"[color red]a[color blue]b[/color]c[/color]d",
       {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}}},
      {"an extra end tag is ignored", u"[/color]a", {{255, 255, 255, 255}}},
      {"seven characters with # are six hex digits", u"[color #FF0000]a", {{255, 0, 0, 255}}},
      {"unparsable hex draws black", u"[color #GG0000]a", {{0, 0, 0, 255}}},
      {"six characters with # go to the colour parser", u"[color #F000F]a", {{0x0F, 0x00, 0x0F, 255}}},
      {"no attribute draws white", u"[color]a", {{255, 255, 255, 255}}},
      {"unknown name falls back to the default colour", u"[color nothing]a", {{255, 255, 255, 255}}},
      {"names in any case", u"[color YELLOW]a", {{255, 235, 4, 255}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfRenderData out;
    auto renderer = Renderer(Vector2(200, 100));
    renderer->set_ProcessMarkup(true);
    renderer->Render(row.text, out);
    ASSERT_EQ(out.Colors.Count(), static_cast<int>(row.glyphColors.size()) * 4);
    // Reads the first corner of each quad, hence the step of 4.
    for (std::size_t i = 0; i < row.glyphColors.size(); ++i) EXPECT_EQ(out.Colors[static_cast<int>(i) * 4], row.glyphColors[i]);
  }
}

TEST_F(BitmapRendererTest, ClipsAtTheRightAndAtTheBottom) {
  {
    SCOPED_TRACE("right: the last glyph is cut in half, its texture too");
    const std::u16string text = u"aaaaaa";
    dfRenderData out;
    // Word wrap is off, so the six letters stay on one line of 60 and the last one, from 50 to 60,
    // crosses the limit of 55.
    auto renderer = Renderer(Vector2(55, 100), false);
    renderer->Render(text, out);
    ASSERT_EQ(out.Vertices.Count(), 24);
    EXPECT_EQ(out.Vertices[21].x, 55.0f);
    EXPECT_EQ(out.Vertices[22].x, 55.0f);
    EXPECT_EQ(out.Vertices[20].x, 50.0f);
    const float uLeft = out.UV[20].x;
    // The uncut right edge: 10 pixels of a 256 pixel wide texture, less a small inset. Half of the
    // glyph is left, so the cut edge must lie midway between this and the left one.
    const float uRightBefore = uLeft + 10.0f / 256.0f - 0.125f / 256.0f;
    EXPECT_NEAR(out.UV[21].x, (uLeft + uRightBefore) / 2.0f, 1e-6f);
    EXPECT_EQ(renderer->get_RenderedSize(), Vector2(55, 20));
  }
  {
    SCOPED_TRACE("bottom: the second line is cut at the height limit");
    const std::u16string text = u"a\nb";
    dfRenderData out;
    auto renderer = Renderer(Vector2(100, 30));
    renderer->Render(text, out);
    ASSERT_EQ(out.Vertices.Count(), 8);
    // The second line runs from -20 to -40 and the limit is 30, so its top stays while the two
    // lower corners move up to -30.
    EXPECT_EQ(out.Vertices[4].y, -20.0f);
    EXPECT_EQ(out.Vertices[7].y, -30.0f);
    EXPECT_EQ(out.Vertices[6].y, -30.0f);
    // The same midpoint check for the vertical direction, where the coordinate falls from top to
    // bottom, so the glyph height is subtracted and the inset added.
    EXPECT_NEAR(out.UV[7].y, (out.UV[4].y + (out.UV[4].y - 20.0f / 256.0f + 0.125f / 256.0f)) / 2.0f, 1e-6f);
    EXPECT_EQ(renderer->get_RenderedSize(), Vector2(10, 30));
  }
}

TEST_F(BitmapRendererTest, HeightLimitPutsTheRestOnOneLastLine) {
  const std::u16string text = u"a b c d";
  auto renderer = Renderer(Vector2(15, 20));
  renderer->Render(text, data);
  // With "a b" at 30 against a width of 15, each letter would want its own line. One line fits
  // into the height of 20, and what remains shares a second line instead of making four.
  EXPECT_EQ(renderer->get_LineCount(), 2);
  EXPECT_LE(renderer->get_RenderedSize().y, 20.0f);
  // The second line begins at the limit, so nothing of it may reach below -20.
  for (const Vector3& v : data.Vertices) EXPECT_GE(v.y, -20.0f);
}

TEST_F(BitmapRendererTest, InlineSpritesScaleToTheLineHeight) {
  const std::u16string text = u"a[sprite heart]b";
  auto renderer = Renderer(Vector2(200, 100));
  renderer->set_ProcessMarkup(true);
  renderer->Render(text, data);
  ASSERT_EQ(data.Vertices.Count(), 12);
  // The square sprite is one line height (20) wide, between the two glyphs.
  EXPECT_EQ(data.Vertices[4], Vector3(10, 0, 0));
  EXPECT_EQ(data.Vertices[6], Vector3(30, -20, 0));
  // The upper left corner of the sprite's area in the atlas, not of a glyph.
  EXPECT_EQ(data.UV[4], Vector2(0.75f, 1.0f));
  EXPECT_EQ(data.Vertices[8].x, 30.0f);
}

TEST_F(BitmapRendererTest, SpriteTagWithoutNameIsZeroWidthAndDrawsNothing) {
  const std::u16string text = u"a[sprite]b";
  auto renderer = Renderer(Vector2(200, 100));
  renderer->set_ProcessMarkup(true);
  EXPECT_NO_THROW(renderer->Render(text, data));
  ASSERT_EQ(data.Vertices.Count(), 8);
  // "b" follows "a" directly at 10, as though the tag were not there.
  EXPECT_EQ(data.Vertices[4].x, 10.0f);
}

TEST_F(BitmapRendererTest, KerningAndSpacingInMeasureAndDraw) {
  // Added before the renderer makes its first kerning lookup, because pairs added after that are
  // not found.
  fonts.bitmap->AddKerning('a', 'b', -2);
  const std::u16string text = u"ab";
  auto renderer = Renderer(Vector2(200, 100));
  renderer->set_CharacterSpacing(1);
  // Measuring: the first character gets neither; the second both.
  EXPECT_EQ(renderer->Measure(text), Vector2(19, 20));
  renderer->Render(text, data);
  EXPECT_EQ(data.Vertices[4].x, 11.0f - 2.0f);
  const std::vector<float> widths = renderer->GetCharacterWidths(text);
  // Spacing is counted in the first letter's width, but kerning is left out, so these add up to 21
  // and not to the measured 19.
  EXPECT_EQ(widths, (std::vector<float>{11, 10}));
}

TEST_F(BitmapRendererTest, AnotherTextOnTheSameRendererIsLaidOutAnew) {
  const std::u16string first = u"a b c d e f";
  const std::u16string second = u"gg";
  auto renderer = Renderer(Vector2(25, 100));
  renderer->Measure(first);
  // Two letters with their space are 30 wide, over the limit of 25, so the six letters take six
  // lines.
  EXPECT_EQ(renderer->get_LineCount(), 6);
  // The kept lines belonged to the first text; reusing them would index tokens that
  // are gone.
  EXPECT_NO_THROW(renderer->Render(second, data));
  EXPECT_EQ(renderer->get_LineCount(), 1);
  EXPECT_EQ(data.Vertices.Count(), 8);
}

TEST_F(BitmapRendererTest, TabAddsTabSize) {
  const std::u16string text = u"a\tb";
  auto renderer = Renderer(Vector2(200, 100));
  // 10 for "a", the tab size of 30 set by the fixture, and 10 for "b".
  EXPECT_EQ(renderer->Measure(text), Vector2(50, 20));
}

TEST_F(BitmapRendererTest, ObtainResetsAndReleaseQueuesOnce) {
  dfTextRenderer* first = fonts.bitmap->ObtainRenderer();
  // Every value set here differs from its default. Scale, opacity and both colours must be back at
  // their defaults after the next ObtainRenderer, while maximum size and tab size stay.
  first->set_TextScale(3);
  first->set_Opacity(0.2f);
  first->set_DefaultColor(Color32(1, 2, 3, 4));
  first->set_BottomColor(Color32(5, 6, 7, 8));
  first->set_MaxSize(Vector2(7, 9));
  first->set_TabSize(12);
  // The count is compared with this starting value, so the check does not need an empty pool.
  const int pooled = dfFont::BitmappedFontRenderer::PoolCount();
  first->Release();
  first->Release();  // guarded: the renderer is queued once
  EXPECT_EQ(dfFont::BitmappedFontRenderer::PoolCount(), pooled + 1);
  dfTextRenderer* again = fonts.bitmap->ObtainRenderer();
  dfTextRenderer* other = fonts.bitmap->ObtainRenderer();
  // Had the second Release queued the renderer again, both calls would have returned the same
  // object and two users would overwrite each other's settings.
  EXPECT_NE(again, other);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->get_TextScale(), 1.0f);
  EXPECT_EQ(again->get_Opacity(), 1.0f);
  EXPECT_EQ(again->get_DefaultColor(), Color32(255, 255, 255, 255));
  EXPECT_FALSE(again->get_BottomColor().has_value());
  EXPECT_EQ(again->get_Font(), fonts.bitmap);
  EXPECT_EQ(again->get_MaxSize(), Vector2(7, 9));  // kept
  EXPECT_EQ(again->get_TabSize(), 12);
  again->Dispose();
  other->Dispose();
}

TEST_F(BitmapRendererTest, BottomColorMakesAGradient) {
  const std::u16string text = u"a";
  auto renderer = Renderer(Vector2(100, 100));
  renderer->set_DefaultColor(Color32(255, 0, 0, 255));
  renderer->set_BottomColor(Color32(0, 0, 255, 255));
  renderer->Render(text, data);
  // The two upper corners take the default colour and the two lower ones the bottom colour.
  EXPECT_EQ(data.Colors[0], Color32(255, 0, 0, 255));
  EXPECT_EQ(data.Colors[1], Color32(255, 0, 0, 255));
  EXPECT_EQ(data.Colors[2], Color32(0, 0, 255, 255));
  EXPECT_EQ(data.Colors[3], Color32(0, 0, 255, 255));
}

TEST(dfFont, AnswersGlyphAndKerningLookups) {
  engine::Player player;
  uitest::TextFixtures fonts;
  dfFont* font = fonts.bitmap;
  // The fixture's font already has an "a"; this one is appended before the first lookup builds the
  // glyph map.
  font->get_Glyphs().push_back({'a', 0, 0, 3, 3, 0, 0, 99});
  EXPECT_EQ(font->GetGlyph('a')->xadvance, 99);  // the later entry wins
  EXPECT_EQ(font->GetGlyph(0x4E2D), nullptr);
  font->AddKerning('a', 'b', 3);
  EXPECT_EQ(font->GetKerning('a', 'b'), 3);
  EXPECT_EQ(font->GetKerning('a', 'c'), 0);
  // A first character without pairs gives 0, just like a known one whose second character does not
  // match.
  EXPECT_EQ(font->GetKerning('x', 'b'), 0);
  font->AddKerning('a', 'c', 5);  // after the first lookup: never seen
  EXPECT_EQ(font->GetKerning('a', 'c'), 0);

  // The glyph map exists by now, so this entry stays unseen until something makes the font rebuild
  // it.
  font->get_Glyphs().push_back({'a', 0, 0, 3, 3, 0, 0, 7});
  font->set_Atlas(fonts.atlas);  // the same atlas keeps the map
  EXPECT_EQ(font->GetGlyph('a')->xadvance, 99);
  font->set_Sprite("heart");  // another sprite rebuilds it
  EXPECT_EQ(font->GetGlyph('a')->xadvance, 7);
  EXPECT_TRUE(font->get_IsValid());
  font->set_Sprite("nothing");
  EXPECT_FALSE(font->get_IsValid());
  // These setters throw instead of ignoring the call, and the size read afterwards is unchanged.
  EXPECT_THROW(font->set_FontSize(10), InvalidOperationException);
  EXPECT_THROW(font->set_LineHeight(10), InvalidOperationException);
  EXPECT_THROW(font->set_Material(nullptr), InvalidOperationException);
  EXPECT_EQ(font->get_FontSize(), 16);
}

}  // namespace
