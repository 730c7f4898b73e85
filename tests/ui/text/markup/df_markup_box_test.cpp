/*
 * Checks how markup boxes are measured, placed, hit and drawn, using a face with fixed glyph sizes
 * so that every position can be worked out by hand. Boxes are added to a block root of a given
 * width: block children are stacked, while inline children are gathered into line boxes that
 * become the root's children. FitToContents comes after the last child, because it aligns the
 * lines and settles the final sizes. Text boxes come from a shared pool, and the tests release by
 * hand only those that were not added to a root.
 */
#include "ui/text/markup/df_markup_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/player.h"
#include "engine/text/utf16.h"
#include "ui/core/df_exceptions.h"
#include "ui/core/df_markup_borders.h"
#include "ui/core/df_render_data.h"
#include "ui/support/text_fixtures.h"
#include "ui/text/markup/df_markup_sprite_box.h"
#include "ui/text/markup/df_markup_text_box.h"
#include "ui/text/markup/df_markup_texture_box.h"

namespace {

using engine::Vector2;

// One size sets all sides; two are vertical then horizontal; three are top, horizontal, bottom;
// four go clockwise from the top. So "1 2 3 4" gives left 4, right 2, top 1, bottom 3. A piece
// that cannot be read counts as 0 but keeps its place, as in "5 wide", and more than four pieces
// give no borders at all.
TEST(dfMarkupBorders, ParsesOneToFourSizes) {
  const struct {
    std::u16string text;
    dfMarkupBorders expected;  // left, right, top, bottom
  } rows[] = {
      {u"5", {5, 5, 5, 5}},
      {u"5 10", {10, 10, 5, 5}},
      {u"1 2 3", {2, 2, 1, 3}},
      {u"1 2 3 4", {4, 2, 1, 3}},
      {u"1  \t2\n3   4", {4, 2, 1, 3}},
      {u"5px 10px", {10, 10, 5, 5}},
      {u"1 2 3 4 5", {0, 0, 0, 0}},
      {u"50%", {0, 0, 0, 0}},
      {u"5 wide", {0, 0, 5, 5}},
      {u"", {0, 0, 0, 0}},
      {u"garbage", {0, 0, 0, 0}},
      // A leading blank makes an empty first piece: two pieces, the first unreadable.
      {u" 7", {7, 7, 0, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.text));
    EXPECT_EQ(dfMarkupBorders::Parse(row.text), row.expected);
  }
}

// The synthetic face: every character is 10 pixels wide, 20 high, baseline 16.
class dfMarkupBoxTest : public testing::Test {
 protected:
  // The body runs before the members are destroyed, so the pool is emptied while the fonts its
  // boxes were styled with still exist.
  ~dfMarkupBoxTest() override { dfMarkupTextBox::ClearPool(); }

  dfMarkupStyle Style(int size = 16) const { return dfMarkupStyle(fonts.dynamic, size, engine::FontStyle::Normal); }

  // The height starts at 0 and grows with the content; only the width limits the layout.
  std::unique_ptr<dfMarkupBox> Root(float width, const dfMarkupStyle& style) const {
    auto root = std::make_unique<dfMarkupBox>(nullptr, dfMarkupDisplayType::Block, style);
    root->Size = Vector2(width, 0);
    return root;
  }

  // SetText measures the text, so the box has its size before it is added and the line can decide
  // whether it fits.
  dfMarkupTextBox* Text(std::u16string_view text, const dfMarkupStyle& style) const {
    dfMarkupTextBox* box = dfMarkupTextBox::Obtain(nullptr, dfMarkupDisplayType::Inline, style);
    box->SetText(text);
    return box;
  }
  dfMarkupTextBox* Text(std::u16string_view text) const { return Text(text, Style()); }

  // The size is given, so adding the box does not fall back to the container's width.
  dfMarkupBox* Block(float w, float h, int top, int bottom) const {
    auto* box = new dfMarkupBox(nullptr, dfMarkupDisplayType::Block, Style());
    box->Size = Vector2(w, h);
    box->Margins.top = top;
    box->Margins.bottom = bottom;
    return box;
  }

  engine::Player player;
  uitest::TextFixtures fonts;
};

// With 10 below and 4 above the gap is 10, not 14, and swapping the two gives the same.
TEST_F(dfMarkupBoxTest, AdjacentBlockMarginsCollapseToTheLarger) {
  const struct {
    int bottom;
    int top;
  } rows[] = {{10, 4}, {4, 10}, {0, 0}};
  for (const auto& row : rows) {
    // Shows both margins as one number, such as 1004 for 10 and 4.
    SCOPED_TRACE(row.bottom * 100 + row.top);
    auto root = Root(300, Style());
    dfMarkupBox* first = Block(300, 20, 0, row.bottom);
    dfMarkupBox* second = Block(300, 20, row.top, 0);
    root->AddChild(first);
    root->AddChild(second);
    EXPECT_EQ(second->Position.y - (first->Position.y + first->Size.y), static_cast<float>(std::max(row.bottom, row.top)));
  }
}

TEST_F(dfMarkupBoxTest, ZeroSizedBlockTakesTheContainingWidthAndTheFontSize) {
  auto root = Root(300, Style(18));
  auto* block = new dfMarkupBox(nullptr, dfMarkupDisplayType::Block, Style());
  block->Margins.left = 7;
  block->Margins.right = 3;
  root->AddChild(block);
  // The width is 300 - 7 - 3 = 290. The height of 18 is the root's font size, although the block
  // was made with 16.
  EXPECT_EQ(block->Size, Vector2(290, 18));
  EXPECT_EQ(block->Position, Vector2(7, 0));
  EXPECT_EQ(root->Size.y, 18);
}

TEST_F(dfMarkupBoxTest, MeasuresSpacesAndTabs) {
  const struct {
    std::u16string text;
    int size;
    float width;
  } rows[] = {
      {u"ab", 16, 20},
      {u"a\tb", 16, 20 + 10 + 48},   // a tab: its advance plus three font sizes
      {u"\t", 16, 10},               // a lone tab is white space: measured as one blank
      {u" ", 16, 10},                // the advance is above 0.33 of the size
      {u" ", 40, 40 * 0.33f},        // ... or not
      {u"   ", 16, 10},              // white space is measured as one blank
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.text));
    dfMarkupTextBox* box = Text(row.text, Style(row.size));
    EXPECT_FLOAT_EQ(box->Size.x, row.width);
    EXPECT_EQ(box->Size.y, static_cast<float>(row.size));  // one line height
    // Not part of any tree, so the test itself must give it back to the pool.
    box->Release();
  }
  dfMarkupStyle pre = Style();
  pre.PreserveWhitespace = true;
  dfMarkupTextBox* kept = Text(u"   ", pre);
  // With white space preserved each blank counts, 3 x 10, where the same text above measured as
  // one.
  EXPECT_FLOAT_EQ(kept->Size.x, 30);
  EXPECT_TRUE(kept->get_IsWhitespace());
  // Once text is set the baseline comes from the font's own metrics, scaled to the size.
  EXPECT_EQ(kept->Baseline, 16);
  kept->Release();
}

TEST_F(dfMarkupBoxTest, InlineBoxesFlowIntoLines) {
  auto root = Root(100, Style());
  dfMarkupTextBox* a = Text(u"aaaa");
  dfMarkupTextBox* b = Text(u"bbbb");
  dfMarkupTextBox* c = Text(u"cccc");
  root->AddChild(a);
  root->AddChild(b);  // 40 + 40 <= 100
  root->AddChild(c);  // 80 + 40 > 100: a new line
  root->FitToContents();
  ASSERT_EQ(root->Children.size(), 2u);
  EXPECT_EQ(a->Parent, root->Children[0]);
  EXPECT_EQ(b->Position.x, 40);
  EXPECT_EQ(c->Parent, root->Children[1]);
  EXPECT_EQ(root->Children[1]->Position.y, 16);  // the first line is one font size high
  // The width stays as given and the height is two lines of 16.
  EXPECT_EQ(root->Size, Vector2(100, 32));
}

// The leading blank is dropped and not merely hidden, so the word is the line's only box and
// starts at 0.
TEST_F(dfMarkupBoxTest, WhitespaceNeverStartsALineUnlessPreserved) {
  auto root = Root(100, Style());
  root->AddChild(Text(u" "));
  root->AddChild(Text(u"word"));
  ASSERT_EQ(root->Children.size(), 1u);
  ASSERT_EQ(root->Children[0]->Children.size(), 1u);
  EXPECT_EQ(root->Children[0]->Children[0]->Position.x, 0);

  dfMarkupStyle pre = Style();
  pre.PreserveWhitespace = true;
  auto kept = Root(100, Style());
  // Only the blank has the preserving style; that is enough to keep it in front of an ordinary
  // word.
  kept->AddChild(Text(u" ", pre));
  kept->AddChild(Text(u"word"));
  ASSERT_EQ(kept->Children.size(), 1u);
  EXPECT_EQ(kept->Children[0]->Children.size(), 2u);
}

// At 80 wide the box does not fit into 50 even on an empty line. It still moves to a line of its
// own, and the empty one stays above it.
TEST_F(dfMarkupBoxTest, ABoxWiderThanTheLineLeavesTheEmptyLineAbove) {
  auto root = Root(50, Style());
  root->AddLineBreak();  // an empty open line
  dfMarkupTextBox* wide = Text(u"abcdefgh");
  root->AddChild(wide);
  ASSERT_EQ(root->Children.size(), 2u);
  EXPECT_TRUE(root->Children[0]->Children.empty());
  EXPECT_EQ(wide->Parent, root->Children[1]);
}

// The first break ends the line of "a" and the second leaves an empty line. The line with text is
// 30 high, its line height, but the empty one only 16, so "b" starts at 30 + 16 = 46.
TEST_F(dfMarkupBoxTest, TwoBreaksLeaveAnEmptyLineOneFontSizeHigh) {
  dfMarkupStyle style = Style(16);
  style.set_LineHeight(30);
  auto root = Root(100, style);
  root->AddChild(Text(u"a", style));
  root->AddLineBreak();
  root->AddLineBreak();
  root->AddChild(Text(u"b", style));
  root->FitToContents();
  ASSERT_EQ(root->Children.size(), 3u);
  EXPECT_TRUE(root->Children[0]->EndsWithBreak);
  EXPECT_EQ(root->Children[1]->Size.y, 16);
  EXPECT_TRUE(root->Children[1]->Children.empty());
  EXPECT_EQ(root->Children[1]->Position.y, 30);
  EXPECT_EQ(root->Children[2]->Position.y, 46);
}

TEST_F(dfMarkupBoxTest, NoWrapKeepsBoxesOnTheOpenLine) {
  dfMarkupStyle style = Style();
  style.NoWrap = true;
  auto root = Root(50, style);
  for (int i = 0; i < 4; ++i) root->AddChild(Text(u"abcd"));
  ASSERT_EQ(root->Children.size(), 1u);
  EXPECT_EQ(root->Children[0]->Children.size(), 4u);
  // The line grows to 4 x 40 = 160, past the root's width of 50.
  EXPECT_EQ(root->Children[0]->Size.x, 160);
}

TEST_F(dfMarkupBoxTest, AlignsLinesHorizontally) {
  const struct {
    const char* name;
    dfMarkupTextAlign align;
    bool endWithBreak;
    // Expected left edges in the order the boxes are added.
    std::vector<float> xs;
  } rows[] = {
      {"left", dfMarkupTextAlign::Left, false, {0, 20, 30, 60}},
      // Packed against the right edge without gaps; the trailing blank stays.
      {"right", dfMarkupTextAlign::Right, false, {40, 60, 70, 60}},
      // total 60 of 100: every box up to the last word moves by 20.
      {"centre", dfMarkupTextAlign::Center, false, {20, 40, 50, 60}},
      // right edge 60, slack 40 over four boxes: 10 per index; the last word ends at 100.
      {"justify", dfMarkupTextAlign::Justify, false, {0, 30, 70, 60}},
      {"justify ended by a break", dfMarkupTextAlign::Justify, true, {0, 20, 30, 60}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfMarkupStyle style = Style();
    style.TextAlign = row.align;
    // "aa", a blank, "bbb" and a trailing blank on one 100-wide line.
    auto root = Root(100, style);
    // The widths are 20, 10, 30 and 10, so before alignment the boxes stand at 0, 20, 30 and 60.
    for (const char16_t* text : {u"aa", u" ", u"bbb", u" "}) root->AddChild(Text(text, style));
    // A line ended by a break closes a paragraph, and justifying leaves it unstretched.
    if (row.endWithBreak) root->AddLineBreak();
    root->FitToContents();
    std::vector<float> xs;
    for (const dfMarkupBox* box : root->Children[0]->Children) xs.push_back(box->Position.x);
    EXPECT_EQ(xs, row.xs);
  }
  dfMarkupStyle single = Style();
  single.TextAlign = dfMarkupTextAlign::Justify;
  auto root = Root(100, single);
  root->AddChild(Text(u"one", single));
  root->FitToContents();
  EXPECT_EQ(root->Children[0]->Children[0]->Position.x, 0);  // one box: not stretched
}

TEST_F(dfMarkupBoxTest, BaselinesMeetAndTheHighestBoxTouchesTheLineTop) {
  auto root = Root(200, Style(20));
  dfMarkupTextBox* big = Text(u"A", Style(20));
  dfMarkupTextBox* small = Text(u"a", Style(12));
  root->AddChild(big);
  root->AddChild(small);
  root->FitToContents();
  // Baselines: ceil(20 / 16 x 16) = 20 and ceil(12 / 16 x 16) = 12.
  EXPECT_EQ(big->Position.y, 0);
  // The smaller box is pushed down by the difference of the baselines, 20 - 12 = 8.
  EXPECT_EQ(small->Position.y, 8);
  EXPECT_EQ(big->Position.y + big->Baseline, small->Position.y + small->Baseline);

  dfMarkupStyle topStyle = Style(12);
  topStyle.VerticalAlign = dfMarkupVerticalAlign::Bottom;
  auto other = Root(200, Style(20));
  dfMarkupTextBox* tall = Text(u"A", Style(20));
  dfMarkupTextBox* low = Text(u"a", topStyle);
  other->AddChild(tall);
  other->AddChild(low);
  other->FitToContents();
  // Bottom alignment compares the lower edges of the boxes instead of their baselines.
  EXPECT_EQ(low->Position.y + low->Size.y, tall->Position.y + tall->Size.y);
}

TEST_F(dfMarkupBoxTest, HitTestIncludesEdgesAndStopsAtMissedBoxes) {
  auto root = Root(100, Style());
  root->Size.y = 50;
  // The top margin of 10 places the block at y 10, so it covers (0, 10) to (40, 30).
  auto* block = Block(40, 20, 10, 0);
  root->AddChild(block);
  auto* sticking = new dfMarkupBox(nullptr, dfMarkupDisplayType::Block, Style());
  sticking->Size = Vector2(10, 10);
  block->AddChild(sticking);
  // Set after AddChild, which does the placing itself and would overwrite it. The position is
  // relative to the block.
  sticking->Position = Vector2(35, 15);  // reaches out of the block to (45, 35)
  EXPECT_EQ(root->HitTest(Vector2(40, 10)), block);  // the right edge
  EXPECT_EQ(root->HitTest(Vector2(0, 30)), block);   // the bottom edge
  // Inside both boxes: the innermost one wins.
  EXPECT_EQ(root->HitTest(Vector2(37, 26)), sticking);
  EXPECT_EQ(root->HitTest(Vector2(44, 34)), root.get());   // outside the block: no child asked
  EXPECT_EQ(root->HitTest(Vector2(101, 0)), nullptr);
}

TEST_F(dfMarkupBoxTest, TextBoxesDrawAQuadPerGlyphAndReturnToThePool) {
  const int pooled = dfMarkupTextBox::PoolCount();
  dfMarkupTextBox* box = Text(u"abc");
  dfRenderData* data = box->Render();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Vertices.Count(), 12);
  // Two triangles for each of the three quads, 3 x 6 indices.
  EXPECT_EQ(data->Triangles.Count(), 18);
  EXPECT_EQ(data->Triangles[6], 4);  // the second quad's indices are offset
  EXPECT_EQ(data->Material.get(), fonts.dynamic->get_Material());
  box->Release();
  EXPECT_EQ(dfMarkupTextBox::PoolCount(), pooled + 1);
  dfMarkupTextBox* again = dfMarkupTextBox::Obtain(nullptr, dfMarkupDisplayType::Inline, Style(20));
  // The same object comes back, so its old text must be gone and its baseline must follow the new
  // style.
  EXPECT_EQ(again, box);
  EXPECT_EQ(again->get_Text(), u"");
  EXPECT_EQ(again->Baseline, 22);  // (int)(20 x 1.1)
  again->Release();

  // A style without a font measures as nothing and draws nothing, and does not raise.
  dfMarkupTextBox* fontless = dfMarkupTextBox::Obtain(nullptr, dfMarkupDisplayType::Inline, dfMarkupStyle());
  fontless->SetText(u"abc");
  EXPECT_EQ(fontless->Size, Vector2(0, 0));
  EXPECT_EQ(fontless->Render(), nullptr);
  fontless->Release();
}

TEST_F(dfMarkupBoxTest, SpriteAndTextureBoxesTakeTheirImageSize) {
  dfMarkupSpriteBox sprite(nullptr, dfMarkupDisplayType::Inline, Style());
  // The failed load leaves the box usable, as the next line loads a real sprite into it.
  EXPECT_THROW(sprite.LoadImage(fonts.atlas, "missing"), InvalidOperationException);
  sprite.LoadImage(fonts.atlas, "heart");
  EXPECT_EQ(sprite.Size, Vector2(64, 64));
  // The baseline equals the height, so an image in a line of text stands on the baseline.
  EXPECT_EQ(sprite.Baseline, 64);
  dfRenderData* spriteData = sprite.Render();
  // A nine-slice is a grid of 4 x 4 points.
  EXPECT_EQ(spriteData->Vertices.Count(), 16);  // nine-slice geometry
  EXPECT_EQ(spriteData->Material.get(), fonts.atlas->get_Material());

  dfMarkupTextureBox texture(nullptr, dfMarkupDisplayType::Inline, Style());
  EXPECT_THROW(texture.LoadTexture(nullptr), InvalidOperationException);
  engine::Texture2D image(32, 8, "image");
  texture.LoadTexture(&image);
  EXPECT_EQ(texture.Size, Vector2(32, 8));
  dfRenderData* textureData = texture.Render();
  ASSERT_EQ(textureData->Vertices.Count(), 4);
  // The lower right corner, with y going down from the box's top.
  EXPECT_EQ(textureData->Vertices[2], engine::Vector3(32, -8, 0));
  ASSERT_NE(texture.get_Material(), nullptr);
  // The box supplies its own material with the image as its texture, where a sprite uses the
  // atlas's.
  EXPECT_EQ(texture.get_Material()->mainTexture(), &image);
}

}  // namespace
