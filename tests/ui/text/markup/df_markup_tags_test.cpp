/*
 * Lays out short markup strings in a rich text label and checks the box tree that comes out:
 * sizes, margins, positions, styles and text. Most tests call Layout, which adds a new label to
 * the fixture's scene, renders it and returns the root box. Tests that need another setting before
 * the render build the label themselves and store it in the same field. Texts, FindText and
 * TextList then read whichever label was stored last, so a render has to come before them.
 * Expected positions rest on the 10-pixel characters of the test face.
 */
#include "ui/text/markup/df_markup_tags.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture2d.h"
#include "engine/text/utf16.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "ui/text/markup/df_markup_box.h"
#include "ui/text/markup/df_markup_image_cache.h"
#include "ui/text/markup/df_markup_sprite_box.h"
#include "ui/text/markup/df_markup_text_box.h"
#include "ui/text/markup/df_markup_texture_box.h"

namespace {

using engine::Vector2;

// The box pointer is borrowed from the label's tree; the offset is the value GetOffset gave when
// the tree was walked.
struct Placed {
  const dfMarkupBox* box;
  Vector2 offset;
};

// Walks in pre-order: a box goes in before its children, and siblings keep their order. The image
// test depends on this when it takes the last entry as the innermost box. Results are appended, so
// the caller passes an empty vector.
void Collect(const dfMarkupBox* box, std::vector<Placed>& out) {
  out.push_back({box, box->GetOffset()});
  for (const dfMarkupBox* child : box->Children) Collect(child, out);
}

// The synthetic face: every character 10 pixels wide; the label's font size is 16, so
// its line height is 16 and a text box's baseline is its font size.
class dfMarkupTagsTest : public testing::Test {
 protected:
  // A new label for each call keeps settings of one table row from reaching the next. The boxes
  // exist only after RenderMultiple, so every setter has to run before it.
  dfMarkupBox* Layout(std::u16string_view text, float width = 300, bool preserve = false) {
    label = scene.Add<dfRichTextLabel>(0, 0, width, 400);
    label->set_Font(fonts.dynamic);
    label->set_Atlas(fonts.atlas);
    label->set_FontSize(16);
    label->set_PreserveWhitespace(preserve);
    label->set_Text(text);
    label->RenderMultiple();
    return label->get_ViewportBox();
  }

  // Every text box in drawing order with its offset in the root.
  std::vector<std::pair<std::u16string, Placed>> Texts() const {
    // The tree is walked afresh on each call, so the result follows the latest render of the
    // current label.
    std::vector<Placed> all;
    Collect(label->get_ViewportBox(), all);
    std::vector<std::pair<std::u16string, Placed>> texts;
    for (const Placed& p : all) {
      if (const auto* text = dynamic_cast<const dfMarkupTextBox*>(p.box)) texts.emplace_back(text->get_Text(), p);
    }
    return texts;
  }
  // Gives the first match in drawing order, or null when there is none, so a test should look for
  // a text that occurs once. The static_cast is enough because Texts keeps a box only if it passed
  // the dynamic_cast. The returned pointer leads into the label's tree, not into the temporary
  // list.
  const dfMarkupTextBox* FindText(std::u16string_view text) const {
    for (const auto& [t, p] : Texts()) {
      if (t == text) return static_cast<const dfMarkupTextBox*>(p.box);
    }
    return nullptr;
  }
  // Has the same order as Texts, so an index into one fits the other as long as nothing is
  // rendered in between.
  std::vector<std::u16string> TextList() const {
    std::vector<std::u16string> list;
    for (const auto& [t, p] : Texts()) list.push_back(t);
    return list;
  }

  uitest::UiScene scene;
  uitest::TextFixtures fonts;
  // Null until Layout or the test itself sets it; Texts dereferences it without a check.
  dfRichTextLabel* label = nullptr;
};

// Sizes derive from the label's 16: h1 doubles it to 32 and h2 takes one and a half times, 24. A
// margin attribute replaces the computed margins, and its single number goes to all four sides.
TEST_F(dfMarkupTagsTest, HeadingsScaleTheFontAndSetTheirMargins) {
  const struct {
    std::u16string source;
    int fontSize;
    dfMarkupBorders margins;  // left, right, top, bottom
  } rows[] = {
      {u"<h1>T</h1>", 32, {0, 0, 20, 20}},
      {u"<h2>T</h2>", 24, {0, 0, 18, 18}},
      {u"<h3>T</h3>", 21, {0, 0, 17, 17}},
      {u"<h4>T</h4>", 18, {0, 0, 0, 0}},
      {u"<h5>T</h5>", 13, {0, 0, 19, 19}},
      {u"<h6>T</h6>", 12, {0, 0, 21, 21}},
      // The attributes change the size after the margins were computed.
      {u"<h1 size=\"10\">T</h1>", 10, {0, 0, 20, 20}},
      {u"<h1 margin=\"3\">T</h1>", 32, {3, 3, 3, 3}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.source));
    dfMarkupBox* root = Layout(row.source);
    // An assertion that ends the test, because the next line indexes the children.
    ASSERT_EQ(root->Children.size(), 1u);
    const dfMarkupBox* heading = root->Children[0];
    EXPECT_EQ(heading->Display, dfMarkupDisplayType::Block);
    EXPECT_EQ(heading->Style.FontSize, row.fontSize);
    EXPECT_EQ(heading->Style.FontStyle, engine::FontStyle::Bold);
    EXPECT_EQ(heading->Margins, row.margins);
    // The top margin of a lone heading is kept, so an h1 starts at y 20 and the row with margin 3
    // at y 3.
    EXPECT_EQ(heading->Position.y, static_cast<float>(row.margins.top));
  }
}

// Adjoining margins do not add up; the larger one wins. In the margin strings the first number is
// the top and the third the bottom, so a bottom of 10 against a top of 4 leaves 10 pixels, not 14,
// and swapping the two values changes nothing.
TEST_F(dfMarkupTagsTest, ParagraphsAreSeparatedByCollapsedMargins) {
  const struct {
    std::u16string source;
    float gap;
  } rows[] = {
      // One line height between paragraphs, none above the first.
      {u"<p>a</p><p>b</p>", 16},
      {u"<p margin=\"0 0 10 0\">a</p><p margin=\"4 0 0 0\">b</p>", 10},
      {u"<p margin=\"0 0 4 0\">a</p><p margin=\"10 0 0 0\">b</p>", 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.source));
    dfMarkupBox* root = Layout(row.source);
    ASSERT_EQ(root->Children.size(), 2u);
    const dfMarkupBox* first = root->Children[0];
    const dfMarkupBox* second = root->Children[1];
    EXPECT_EQ(first->Position.y, 0.0f);
    // The gap runs from the lower edge of the first paragraph to the upper edge of the second, so
    // the height of the text does not enter into it.
    EXPECT_EQ(second->Position.y - (first->Position.y + first->Size.y), row.gap);
    EXPECT_TRUE(first->Children.back()->EndsWithBreak);
  }
  // An empty paragraph lays out nothing.
  EXPECT_TRUE(Layout(u"<p></p>")->Children.empty());
}

// Twelve items are the point of the test: from the tenth on, the number has two digits, and the
// list has to reserve room for three characters including the full stop.
TEST_F(dfMarkupTagsTest, AnOrderedListOfTwelveMeasuresTwoDigitBullets) {
  std::u16string source = u"<ol>\n";
  for (int i = 1; i <= 12; ++i) source += u"<li>item</li> \n";
  dfMarkupBox* root = Layout(source + u"</ol>");
  ASSERT_EQ(root->Children.size(), 1u);
  const dfMarkupBox* list = root->Children[0];
  // Element leads from a laid-out box back to the tag that made it. The bullet width is read from
  // the list's tag, while the items hold the boxes it applies to.
  const auto* tag = dynamic_cast<const dfMarkupTagList*>(list->Element);
  ASSERT_NE(tag, nullptr);
  // "XX." in the 10-pixel face.
  EXPECT_EQ(tag->get_BulletWidth(), 30);
  // The blanks and line feeds between the items are skipped.
  ASSERT_EQ(list->Children.size(), 12u);
  const dfMarkupBox* last = list->Children[11];
  EXPECT_EQ(last->Display, dfMarkupDisplayType::ListItem);
  EXPECT_EQ(last->Margins.top, 10);
  // The item's first child holds the bullet and the content side by side, as its children 0 and 1.
  const auto* bullet = dynamic_cast<const dfMarkupTextBox*>(last->Children[0]->Children[0]);
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->get_Text(), u"12.");
  EXPECT_EQ(bullet->Size.x, 30.0f);
  EXPECT_EQ(bullet->Margins.left, 32);
  EXPECT_EQ(bullet->Style.TextAlign, dfMarkupTextAlign::Right);
  const dfMarkupBox* content = last->Children[0]->Children[1];
  EXPECT_EQ(content->Margins.left, 8);
  // The bullet's left margin, the bullet's width and the content's left margin add up to 70.
  EXPECT_EQ(content->Position.x, 32.0f + 30.0f + 8.0f);
  // An unordered list uses the bullet.
  Layout(u"<ul><li>a</li></ul>");
  // Layout has replaced the label, so this searches the new tree; the pointers above belong to the
  // earlier one.
  EXPECT_NE(FindText(dfMarkupTagList::kBullet), nullptr);
}

// Without a list around it the item still makes its box, with its top margin of 10, but its text
// is laid out beside that box instead of inside it. That is why the root has two children.
TEST_F(dfMarkupTagsTest, AListItemOutsideAListLeavesAnEmptyItemBox) {
  dfMarkupBox* root = Layout(u"<li>x</li>");
  ASSERT_EQ(root->Children.size(), 2u);
  EXPECT_EQ(root->Children[0]->Display, dfMarkupDisplayType::ListItem);
  EXPECT_TRUE(root->Children[0]->Children.empty());
  EXPECT_EQ(root->Children[0]->Margins.top, 10);
  EXPECT_NE(FindText(u"x"), nullptr);
}

// Runs the four combinations of preserved or not and bare text or anchor, since both kinds of
// element have to treat the line feed alike.
TEST_F(dfMarkupTagsTest, LineFeedsInSpansAndAnchorsBreakOnlyWhenPreserved) {
  for (const bool preserve : {false, true}) {
    for (const std::u16string_view source : {u"a\nb", u"<a>a\nb</a>"}) {
      SCOPED_TRACE(engine::ToUtf8(source) + (preserve ? " preserved" : ""));
      Layout(source, 300, preserve);
      const dfMarkupTextBox* a = FindText(u"a");
      const dfMarkupTextBox* b = FindText(u"b");
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      // One comparison covers both cases: b must be lower than a when line feeds are preserved and
      // must not be otherwise. Offsets in the root are compared because the two boxes may have
      // different parents.
      EXPECT_EQ(b->GetOffset().y > a->GetOffset().y, preserve);
    }
  }
}

// Styles are read from the text box, so a row passes only if the tag's style reached the words
// inside it. The first two rows share one source: x is bold and y, after the closing tag, is back
// to normal. Bold and italic combine in either nesting order, and an anchor's own text-decoration
// replaces its default underline.
TEST_F(dfMarkupTagsTest, StyleTagsChangeOnlyTheirSubtree) {
  const struct {
    std::u16string source;
    std::u16string text;
    engine::FontStyle fontStyle;
    engine::Color color;
    dfMarkupTextDecoration decoration;
  } rows[] = {
      {u"<b>x</b>y", u"x", engine::FontStyle::Bold, engine::Color::white, dfMarkupTextDecoration::None},
      {u"<b>x</b>y", u"y", engine::FontStyle::Normal, engine::Color::white, dfMarkupTextDecoration::None},
      {u"<strong><em>x</em></strong>", u"x", engine::FontStyle::BoldAndItalic, engine::Color::white,
       dfMarkupTextDecoration::None},
      {u"<i><b>x</b></i>", u"x", engine::FontStyle::BoldAndItalic, engine::Color::white, dfMarkupTextDecoration::None},
      {u"<span style=\"font-style: italic\">x</span>", u"x", engine::FontStyle::Italic, engine::Color::white,
       dfMarkupTextDecoration::None},
      // An unknown colour word makes font text red and leaves span text as it was.
      {u"<font color=\"nocolour\">x</font>", u"x", engine::FontStyle::Normal, engine::Color::red,
       dfMarkupTextDecoration::None},
      {u"<span color=\"nocolour\">x</span>", u"x", engine::FontStyle::Normal, engine::Color::white,
       dfMarkupTextDecoration::None},
      {u"<span color=\"#0000FF\">x</span>", u"x", engine::FontStyle::Normal, engine::Color::blue,
       dfMarkupTextDecoration::None},
      {u"<a href=\"p2\">x</a>", u"x", engine::FontStyle::Normal, engine::Color::white,
       dfMarkupTextDecoration::Underline},
      {u"<a text-decoration=\"overline\">x</a>", u"x", engine::FontStyle::Normal, engine::Color::white,
       dfMarkupTextDecoration::Overline},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.source) + " / " + engine::ToUtf8(row.text));
    Layout(row.source);
    const dfMarkupTextBox* box = FindText(row.text);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Style.FontStyle, row.fontStyle);
    EXPECT_EQ(box->Style.Color, row.color);
    EXPECT_EQ(box->Style.TextDecoration, row.decoration);
  }
}

TEST_F(dfMarkupTagsTest, AnchorsGiveTheirLinkTarget) {
  Layout(u"<a href=\"page2\">go</a><a>no</a>");
  // The element of the text sits two levels below the anchor, hence the two steps up. Should that
  // nesting change, the cast gives null and the assertion below reports it.
  const auto* first = dynamic_cast<const dfMarkupTagAnchor*>(FindText(u"go")->Element->Parent->Parent);
  const auto* second = dynamic_cast<const dfMarkupTagAnchor*>(FindText(u"no")->Element->Parent->Parent);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->get_HRef(), u"page2");
  EXPECT_EQ(second->get_HRef(), u"");
}

// "ab cd" is 50 pixels wide. In 300 pixels, right alignment starts it at 250 and puts cd 30
// further, at 280; centring starts it at (300 - 50) / 2 = 125. In 100 pixels, "aa bb cc" takes 80
// and dd would end at 110, so it wraps. Justifying moves cc by the whole spare 20, from 60 to 80,
// and bb by two sixths of it, from 30 to about 36.67.
TEST_F(dfMarkupTagsTest, ParagraphAlignmentPlacesTheLine) {
  const struct {
    std::u16string source;
    float width;
    std::u16string text;
    float x;
  } rows[] = {
      {u"<p>ab cd</p>", 300, u"cd", 30},
      // Packed against the right edge.
      {u"<p align=\"right\">ab cd</p>", 300, u"cd", 280},
      {u"<p align=\"right\">ab cd</p>", 300, u"ab", 250},
      {u"<p style=\"text-align:center\">ab cd</p>", 300, u"ab", 125},
      // A justified line that wrapped ends exactly at the right edge; the last line
      // (ended by the paragraph) is not stretched.
      {u"<p align=\"justify\">aa bb cc dd ee</p>", 100, u"cc", 80},
      {u"<p align=\"justify\">aa bb cc dd ee</p>", 100, u"bb", 30 + 20.0f / 6.0f * 2.0f},
      {u"<p align=\"justify\">aa bb cc dd ee</p>", 100, u"ee", 30},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.source) + " / " + engine::ToUtf8(row.text));
    Layout(row.source, row.width);
    const dfMarkupTextBox* box = FindText(row.text);
    ASSERT_NE(box, nullptr);
    // A tolerance is needed because a sixth of 20 has no exact float value.
    EXPECT_NEAR(box->Position.x, row.x, 1e-4);
  }
}

// The larger text sets the baseline at 32. The smaller one has its own baseline at 16, so it has
// to move down by 16 for the two to meet: 0 + 32 = 16 + 16.
TEST_F(dfMarkupTagsTest, SmallerTextSitsOnTheBaselineOfLargerText) {
  Layout(u"<font size=\"32\">A</font>b");
  const dfMarkupTextBox* big = FindText(u"A");
  const dfMarkupTextBox* small = FindText(u"b");
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(big->Baseline, 32);
  EXPECT_EQ(small->Baseline, 16);
  EXPECT_EQ(big->Position.y, 0.0f);
  EXPECT_EQ(small->Position.y, 16.0f);
  EXPECT_EQ(big->Position.y + static_cast<float>(big->Baseline), small->Position.y + static_cast<float>(small->Baseline));
}

TEST_F(dfMarkupTagsTest, PreformattedTextKeepsBlanksAndDoesNotWrap) {
  // The first line has 13 characters, 130 pixels, in a box of 60, so it would wrap if the tag
  // allowed it.
  Layout(u"<pre>a  b cdefghij\nc</pre>", 60);
  const auto texts = Texts();
  // Stops the test on a wrong list, since the checks below use fixed indexes: 4 is the long word
  // and 5 the text after the line feed. The line feed itself makes no text box.
  ASSERT_EQ(TextList(), (std::vector<std::u16string>{u"a", u"  ", u"b", u" ", u"cdefghij", u"c"}));
  // All of the first line stays on one line, however wide; the line feed breaks it.
  EXPECT_EQ(texts[4].second.offset.y, texts[0].second.offset.y);
  // Two blanks in a row stay together in one box of two characters.
  EXPECT_EQ(texts[1].second.box->Size.x, 20.0f);
  EXPECT_GT(texts[5].second.offset.y, texts[0].second.offset.y);
}

TEST_F(dfMarkupTagsTest, ForcedWrapCutsAWordAtNinetyThenEightyPercent) {
  // Built by hand because Layout has no parameter for forced wrapping, which must be on before the
  // text is rendered.
  label = scene.Add<dfRichTextLabel>(0, 0, 100, 400);
  label->set_Font(fonts.dynamic);
  label->set_ForceTextWrap(true);
  // 20 characters, 200 pixels in a 100-pixel label: 18 (180 px), then 14 (140 px), then
  // 9 fit; the rest, 110 pixels, is cut at 9 again.
  label->set_Text(u"abcdefghijklmnopqrst");
  label->RenderMultiple();
  // A piece that was cut off carries a line feed at the end of its own text; the last piece does
  // not. The pieces hold 9 + 9 + 2 = 20 characters, so none is lost.
  EXPECT_EQ(TextList(), (std::vector<std::u16string>{u"abcdefghi\n", u"jklmnopqr\n", u"st"}));
  // Without the flag the word stays whole.
  label->set_ForceTextWrap(false);
  // The same label is rendered again without setting the text anew, so the changed flag alone has
  // to bring the word back whole.
  label->RenderMultiple();
  EXPECT_EQ(TextList(), (std::vector<std::u16string>{u"abcdefghijklmnopqrst"}));
}

// However narrow the box, forced wrapping ends and keeps every character in order: a
// character wider than the box, or a box of no width (a span with margins), is never
// cut into an empty first part and a rest as long as the word.
TEST_F(dfMarkupTagsTest, ForcedWrapEndsInABoxNarrowerThanOneCharacter) {
  // Characters are 10 pixels wide, so a width of 5 holds none and a width of 15 holds one. The
  // expected pieces differ: with 15 they end in a line feed, with 5 they do not.
  const struct {
    std::u16string source;
    float width;
    std::u16string shown;
    std::vector<std::u16string> pieces;  // empty: not checked piece by piece
  } rows[] = {
      {u"abc", 5, u"abc", {u"a", u"b", u"c"}},
      {u"abc", 15, u"abc", {u"a\n", u"b\n", u"c"}},
      {u"x", 5, u"x", {u"x"}},
      {u"<span margin=\"4 8\">in a box</span>", 300, u"inabox", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.source));
    label = scene.Add<dfRichTextLabel>(0, 0, row.width, 400);
    label->set_Font(fonts.dynamic);
    label->set_ForceTextWrap(true);
    label->set_Text(row.source);
    label->RenderMultiple();
    // Joins the pieces without line feeds and blanks, so that only the characters and their order
    // count, wherever the cuts fell: "in a box" becomes "inabox".
    std::u16string shown;
    for (const std::u16string& piece : TextList()) {
      for (const char16_t c : piece) {
        if (c != u'\n' && c != u' ') shown += c;
      }
    }
    EXPECT_EQ(shown, row.shown);
    if (!row.pieces.empty()) {
      EXPECT_EQ(TextList(), row.pieces);
    }
  }
}

TEST_F(dfMarkupTagsTest, ImagesKeepTheirAspectRatio) {
  // The cache is given the bare pointer; this local keeps the texture alive through the layouts
  // below.
  auto map = std::make_shared<engine::Texture2D>(40, 20, "map");
  dfMarkupImageCache::Add(u"Map", map.get());
  // One given side fixes the other by the picture's ratio: the 40 by 20 map at height 10 becomes
  // 20 wide. A percentage is taken of the picture's own size, so 50% of 64 gives 32 and the width
  // follows. Giving both sides drops the ratio, as in 32 by 10. The cached name is found in any
  // letter case.
  const struct {
    std::u16string source;
    bool sprite;
    Vector2 size;
  } rows[] = {
      {u"<img src=\"heart\">", true, {64, 64}},
      {u"<img src=\"heart\" width=\"32\">", true, {32, 32}},
      {u"<img src=\"heart\" width=\"32\" height=\"10\">", true, {32, 10}},
      {u"<img src=\"heart\" height=\"50%\">", true, {32, 32}},
      {u"<img src=\"MAP\" height=\"10\">", false, {20, 10}},
      {u"<img src=\"map\">", false, {40, 20}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.source));
    std::vector<Placed> all;
    Collect(Layout(row.source), all);
    // The source holds a single image and Collect lists parents first, so the image's box comes
    // last.
    const dfMarkupBox* image = all.back().box;
    EXPECT_EQ(dynamic_cast<const dfMarkupSpriteBox*>(image) != nullptr, row.sprite);
    EXPECT_EQ(dynamic_cast<const dfMarkupTextureBox*>(image) != nullptr, !row.sprite);
    EXPECT_EQ(image->Size, row.size);
    // With a baseline equal to its height, a picture stands on the line's baseline.
    EXPECT_EQ(image->Baseline, static_cast<int>(row.size.y));
  }
  // Web pictures, unknown names and an img without a source show nothing.
  for (const std::u16string_view source : {u"<img src=\"HTTP://x/heart\">", u"<img src=\"none\">", u"<img>"}) {
    SCOPED_TRACE(engine::ToUtf8(source));
    EXPECT_TRUE(Layout(source)->Children.empty());
  }
}

TEST_F(dfMarkupTagsTest, BackgroundColoursPaintTheBlankSprite) {
  label = scene.Add<dfRichTextLabel>(0, 0, 300, 400);
  label->set_Font(fonts.dynamic);
  label->set_Atlas(fonts.atlas);
  // The background is drawn with this sprite, so it has to be set before the render; Layout does
  // not set it, hence the label made by hand.
  label->set_BlankTextureSprite("heart");
  label->set_Text(u"<p bgcolor=\"red\">x</p><p>y</p><pre background-color=\"blue\">z</pre>");
  label->RenderMultiple();
  const dfMarkupBox* root = label->get_ViewportBox();
  ASSERT_EQ(root->Children.size(), 3u);
  // The coloured paragraph's own box is the sprite box, tinted through its style colour; the
  // paragraph without a colour keeps a box of another type.
  const auto* painted = dynamic_cast<const dfMarkupSpriteBox*>(root->Children[0]);
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(painted->get_Source(), "heart");
  EXPECT_EQ(painted->Style.Color, engine::Color::red);
  EXPECT_EQ(dynamic_cast<const dfMarkupSpriteBox*>(root->Children[1]), nullptr);
  const auto* pre = dynamic_cast<const dfMarkupSpriteBox*>(root->Children[2]);
  ASSERT_NE(pre, nullptr);
  EXPECT_EQ(pre->Style.Color, engine::Color::blue);
}

TEST_F(dfMarkupTagsTest, AnUnmatchedLessThanSignIsShownAsText) {
  // The first sign is followed by a blank and the second meets another "<" before any ">", so
  // neither opens a tag. The closing tag after "<and" still has to be recognised and stay out of
  // the text.
  Layout(u"<p>1 < 2 <and</p>");
  EXPECT_EQ(TextList(), (std::vector<std::u16string>{u"1", u" ", u"<", u" ", u"2", u" ", u"<and"}));
}

}  // namespace
