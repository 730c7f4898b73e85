/*
 * Lays out markup elements by adding boxes to the container they are given. Each tag takes the
 * style passed down to it, applies its own defaults and attributes, and passes the result on to
 * its children. Inline tags put their children straight into the container, while block tags add a
 * box, fill it and then fit it to its contents. Lists and their items cooperate: the list measures
 * one bullet width before its items are laid out, and each item reads it. The registry at the end
 * maps tag names to the functions that make these classes.
 */
#include "ui/text/markup/df_markup_tags.h"

#include <algorithm>

#include <cmath>
#include <unordered_map>

#include "engine/debug.h"
#include "engine/math/mathf.h"
#include "engine/text/text_util.h"
#include "engine/text/utf16.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_markup_borders.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/markup/df_markup_box.h"
#include "ui/text/markup/df_markup_image_cache.h"
#include "ui/text/markup/df_markup_pool.h"
#include "ui/text/markup/df_markup_sprite_box.h"
#include "ui/text/markup/df_markup_text_box.h"
#include "ui/text/markup/df_markup_texture_box.h"

namespace {

using engine::Vector2;

// Attribute names by role (the first name of each role is tried first).
constexpr std::u16string_view kFontFamily = u"font", kFontFamily2 = u"font-family";
constexpr std::u16string_view kFontStyle = u"style", kFontStyle2 = u"font-style";
constexpr std::u16string_view kFontSize = u"size", kFontSize2 = u"font-size";
constexpr std::u16string_view kColor = u"color";
constexpr std::u16string_view kTextAlign = u"align", kTextAlign2 = u"text-align";
constexpr std::u16string_view kVerticalAlign = u"valign", kVerticalAlign2 = u"vertical-align";
constexpr std::u16string_view kLineHeight = u"line-height";
constexpr std::u16string_view kTextDecoration = u"text-decoration";
constexpr std::u16string_view kBackground = u"bgcolor", kBackground2 = u"background-color";
constexpr std::u16string_view kFace = u"name", kFace2 = u"face";
constexpr std::u16string_view kMargin = u"margin";
constexpr std::u16string_view kPadding = u"padding";
constexpr std::u16string_view kHRef = u"href";
constexpr std::u16string_view kSource = u"src";
constexpr std::u16string_view kWidth = u"width", kHeight = u"height";

// Alpha of a paragraph's and of a preformatted block's background below which none is
// painted.
constexpr float kParagraphBackgroundAlpha = 0.005f;
constexpr float kPreBackgroundAlpha = 0.1f;

engine::Color WithAlpha(engine::Color color, float alpha) {
  color.a = alpha;
  return color;
}

// True only for a string that is exactly one line feed; a longer text that contains one is laid
// out as ordinary text.
bool IsLineFeed(const dfMarkupElement* element) {
  const auto* text = dynamic_cast<const dfMarkupString*>(element);
  return text != nullptr && text->Text == u"\n";
}

// The anchor's and span's rule for a line feed among their children: a line break when
// white space is preserved, else nothing.
void LayoutLineFeed(dfMarkupBox* container, const dfMarkupStyle& style) {
  if (style.PreserveWhitespace) container->AddLineBreak();
}

dfDynamicFont* FontNamed(std::u16string_view name, dfDynamicFont* fallback) {
  // An unknown name gives the fallback, which may itself be null.
  dfDynamicFont* font = dfDynamicFont::FindByName(name);
  return font != nullptr ? font : fallback;
}

// Only direct children count, so the items of a nested list do not widen the outer list's numbers.
int CountItems(const dfMarkupTag& list) {
  int count = 0;
  for (const dfMarkupElement* child : list.ChildNodes) {
    const auto* tag = dynamic_cast<const dfMarkupTag*>(child);
    if (tag != nullptr && tag->TagName == u"li") ++count;
  }
  return count;
}

float MeasureWidth(dfDynamicFont* font, std::u16string_view text, int size, engine::FontStyle style) {
  // Without a font, each text measures 0: bullets get no width, and forceWrap finds that the text
  // fits a box of positive width.
  return font != nullptr ? font->MeasureText(text, size, style).x : 0.0f;
}

}  // namespace

// [common attributes] --------------------------------------------------------------------

dfMarkupStyle dfMarkupTag::ApplyTextStyleAttributes(dfMarkupStyle style) const {
  // The style is a copy, so the caller's stays unchanged. Attributes are applied in a fixed order,
  // whatever their order in the tag, and later steps see the results of earlier ones.
  if (const dfMarkupAttribute* a = FindAttribute({kFontFamily, kFontFamily2})) {
    // An unknown font name falls back to the owner's font, not to the font inherited from the
    // parent tag.
    style.Font = FontNamed(a->Value, Owner != nullptr ? Owner->get_Font() : nullptr);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kFontStyle, kFontStyle2})) {
    style.FontStyle = dfMarkupStyle::ParseFontStyle(a->Value, style.FontStyle);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kFontSize, kFontSize2})) {
    style.FontSize = dfMarkupStyle::ParseSize(a->Value, style.FontSize);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kColor})) {
    style.Color = WithAlpha(dfMarkupStyle::ParseColor(a->Value, style.Color), style.Opacity);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kTextAlign, kTextAlign2})) {
    style.TextAlign = dfMarkupStyle::ParseTextAlignment(a->Value);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kVerticalAlign, kVerticalAlign2})) {
    style.VerticalAlign = dfMarkupStyle::ParseVerticalAlignment(a->Value);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kLineHeight})) {
    // This must follow the font size, because a percentage is taken of the current line height.
    // With size 20 and no explicit line height, "150%" gives 30.
    style.set_LineHeight(dfMarkupStyle::ParseSize(a->Value, style.get_LineHeight()));
  }
  if (const dfMarkupAttribute* a = FindAttribute({kTextDecoration})) {
    style.TextDecoration = dfMarkupStyle::ParseTextDecoration(a->Value);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kBackground, kBackground2})) {
    style.BackgroundColor = WithAlpha(dfMarkupStyle::ParseColor(a->Value, engine::Color::clear), style.Opacity);
  }
  return style;
}

// [inline tags] --------------------------------------------------------------------------

std::u16string dfMarkupTagAnchor::get_HRef() const {
  const dfMarkupAttribute* a = FindAttribute({kHRef});
  // A missing attribute and an empty one both give an empty string.
  return a != nullptr ? a->Value : std::u16string();
}

void dfMarkupTagAnchor::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  // Set before the attributes are applied, so a text-decoration attribute on the anchor can still
  // replace the underline.
  style.TextDecoration = dfMarkupTextDecoration::Underline;
  const dfMarkupStyle own = ApplyTextStyleAttributes(style);
  for (dfMarkupElement* child : ChildNodes) {
    // Line feeds are taken out here and never reach the string's own layout.
    if (IsLineFeed(child)) {
      LayoutLineFeed(container, own);
    } else {
      child->PerformLayout(container, own);
    }
  }
}

void dfMarkupTagBold::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  dfMarkupStyle own = ApplyTextStyleAttributes(style);
  // Bold is added after the attributes, so an anchor-like override such as style="normal" on this
  // tag still ends up bold. A style that already contains bold matches neither case and stays.
  if (own.FontStyle == engine::FontStyle::Normal) {
    own.FontStyle = engine::FontStyle::Bold;
  } else if (own.FontStyle == engine::FontStyle::Italic) {
    own.FontStyle = engine::FontStyle::BoldAndItalic;
  }
  layoutChildren(container, own);
}

void dfMarkupTagItalic::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  dfMarkupStyle own = ApplyTextStyleAttributes(style);
  // The mirror of the bold tag: italic is added last, and nested bold and italic tags meet in
  // BoldAndItalic in either order.
  if (own.FontStyle == engine::FontStyle::Normal) {
    own.FontStyle = engine::FontStyle::Italic;
  } else if (own.FontStyle == engine::FontStyle::Bold) {
    own.FontStyle = engine::FontStyle::BoldAndItalic;
  }
  layoutChildren(container, own);
}

void dfMarkupTagBr::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& /*style*/) { container->AddLineBreak(); }

void dfMarkupTagFont::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  // This tag reads only four attributes itself instead of the common set. Here an unknown font
  // name keeps the inherited font, unlike in ApplyTextStyleAttributes.
  if (const dfMarkupAttribute* a = FindAttribute({kFace, kFace2})) style.Font = FontNamed(a->Value, style.Font);
  if (const dfMarkupAttribute* a = FindAttribute({kFontSize, kFontSize2})) {
    style.FontSize = dfMarkupStyle::ParseSize(a->Value, style.FontSize);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kColor})) {
    // An unknown colour name shows as red here, while the common attributes keep the inherited
    // colour.
    style.Color = WithAlpha(dfMarkupStyle::ParseColor(a->Value, engine::Color::red), style.Opacity);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kFontStyle})) {
    style.FontStyle = dfMarkupStyle::ParseFontStyle(a->Value, style.FontStyle);
  }
  layoutChildren(container, style);
}

// [block tags] ---------------------------------------------------------------------------

void dfMarkupTagHeading::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  struct Factors {
    std::u16string_view name;
    float size, margin;
  };
  static constexpr Factors kFactors[] = {{u"h1", 2.0f, 0.65f},  {u"h2", 1.5f, 0.75f}, {u"h3", 1.35f, 0.85f},
                                         {u"h4", 1.15f, 0.0f},  {u"h5", 0.85f, 1.5f}, {u"h6", 0.75f, 1.75f}};
  // Factors of 1 apply when the tag name is not in the table.
  float sizeFactor = 1.0f;
  float marginFactor = 1.0f;
  for (const Factors& row : kFactors) {
    if (row.name == TagName) {
      sizeFactor = row.size;
      marginFactor = row.margin;
    }
  }
  style.FontSize = static_cast<int>(sizeFactor * static_cast<float>(style.FontSize));
  style.FontStyle = engine::FontStyle::Bold;
  style.TextAlign = dfMarkupTextAlign::Left;
  // The margin is based on the font size already scaled above. For h1 at an inherited 16, the size
  // becomes 32 and the margin 0.65 * 32 = 20.8, cut to 20.
  const int vertical = static_cast<int>(marginFactor * static_cast<float>(style.FontSize));
  dfMarkupBorders margins(0, 0, vertical, vertical);
  // Attributes come after the heading's defaults and can override them. A size of "50%" on that h1
  // gives 16, half of 32, but the margins computed above stay at 20.
  const dfMarkupStyle own = ApplyTextStyleAttributes(style);
  if (const dfMarkupAttribute* a = FindAttribute({kMargin})) margins = dfMarkupBorders::Parse(a->Value);

  auto* box = dfMarkupBox::Obtain(this, dfMarkupDisplayType::Block, own);
  box->Margins = margins;
  container->AddChild(box);
  layoutChildren(box, own);
  // The box is fitted only after its children are in it; the other block tags keep the same order.
  box->FitToContents();
}

void dfMarkupTagParagraph::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  // An empty paragraph adds no box, so it leaves no margin behind either.
  if (ChildNodes.empty()) return;
  const dfMarkupStyle own = ApplyTextStyleAttributes(style);
  const int lineHeight = own.get_LineHeight();
  // The third border value is 0 when the paragraph is the container's first child. This has to be
  // read before the paragraph's own box is added.
  dfMarkupBorders margins(0, 0, container->Children.empty() ? 0 : lineHeight, lineHeight);

  dfMarkupBox* box;
  if (own.BackgroundColor.a > kParagraphBackgroundAlpha) {
    auto* sprite = dfMarkupSpriteBox::Obtain(this, dfMarkupDisplayType::Block, own);
    if (Owner != nullptr) {
      // The atlas and sprite name are set without a lookup. If the sprite is missing, the box
      // draws no background and layout goes on, whereas the preformatted block below throws.
      sprite->set_Atlas(Owner->get_Atlas());
      sprite->set_Source(Owner->get_BlankTextureSprite());
    }
    // Only the box's own style is tinted with the background colour. The children are laid out
    // with own, so their text keeps its colour.
    sprite->Style.Color = own.BackgroundColor;
    box = sprite;
  } else {
    box = dfMarkupBox::Obtain(this, dfMarkupDisplayType::Block, own);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kMargin})) margins = dfMarkupBorders::Parse(a->Value);
  box->Margins = margins;
  if (const dfMarkupAttribute* a = FindAttribute({kPadding})) box->Padding = dfMarkupBorders::Parse(a->Value);

  container->AddChild(box);
  layoutChildren(box, own);
  // The check is needed because back() on an empty list is undefined, and children that are
  // present need not have produced boxes.
  if (!box->Children.empty()) box->Children.back()->EndsWithBreak = true;
  box->FitToContents();
}

void dfMarkupTagPre::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  dfMarkupStyle own = ApplyTextStyleAttributes(style);
  // These are set after the attributes, so a preformatted block keeps its white space and does not
  // wrap whatever the tag says; justified text becomes left aligned.
  own.PreserveWhitespace = true;
  own.NoWrap = true;
  if (own.TextAlign == dfMarkupTextAlign::Justify) own.TextAlign = dfMarkupTextAlign::Left;

  dfMarkupBox* box;
  if (own.BackgroundColor.a > kPreBackgroundAlpha) {
    auto* sprite = dfMarkupSpriteBox::Obtain(this, dfMarkupDisplayType::Block, own);
    box = sprite;
    try {
      // LoadImage also sets the box's size and baseline from the sprite. With no owner the atlas
      // is null, and it throws.
      sprite->LoadImage(Owner != nullptr ? Owner->get_Atlas() : nullptr,
                        Owner != nullptr ? Owner->get_BlankTextureSprite() : std::string());
    } catch (...) {
      // The box is not in the container yet, so nothing else would return it to the pool. It is
      // released here and the error passed on.
      sprite->Release();
      throw;
    }
    sprite->Style.Color = own.BackgroundColor;
  } else {
    box = dfMarkupBox::Obtain(this, dfMarkupDisplayType::Block, own);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kMargin})) box->Margins = dfMarkupBorders::Parse(a->Value);
  if (const dfMarkupAttribute* a = FindAttribute({kPadding})) box->Padding = dfMarkupBorders::Parse(a->Value);

  container->AddChild(box);
  layoutChildren(box, own);
  box->FitToContents();
}

// [span] ---------------------------------------------------------------------------------

void dfMarkupTagSpan::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  const dfMarkupStyle own = ApplyTextStyleAttributes(style);
  // Children go straight into the container unless the span has a margin, which needs a box of its
  // own to carry it.
  dfMarkupBox* target = container;
  if (const dfMarkupAttribute* a = FindAttribute({kMargin})) {
    auto* box = dfMarkupBox::Obtain(this, dfMarkupDisplayType::InlineBlock, own);
    dfMarkupBorders margins = dfMarkupBorders::Parse(a->Value);
    // Only the horizontal margins of an inline span are used; the vertical ones are dropped.
    margins.top = 0;
    margins.bottom = 0;
    box->Margins = margins;
    container->AddChild(box);
    target = box;
  }
  const bool forced = Owner != nullptr && Owner->get_ForceTextWrap();
  // By index: a forced wrap inserts the rest of a word as the next child.
  for (std::size_t i = 0; i < ChildNodes.size(); ++i) {
    dfMarkupElement* child = ChildNodes[i];
    if (IsLineFeed(child)) {
      LayoutLineFeed(target, own);
      continue;
    }
    // Splitting must come before the child's layout, which then sees only the first part. The rest
    // is the next child, so the loop reaches it next and splits it again if it is still too wide.
    if (forced && dynamic_cast<dfMarkupString*>(child) != nullptr) forceWrap(i, static_cast<int>(target->Size.x));
    child->PerformLayout(target, own);
  }
}

// Needs an owner and a string at index; the caller checks both. The split changes the element tree
// itself, so it is still there at the next layout. Widths are measured with the owner's font, size
// and style, not with those of the span.
void dfMarkupTagSpan::forceWrap(std::size_t index, int width) {
  auto* child = static_cast<dfMarkupString*>(ChildNodes[index]);
  dfDynamicFont* font = Owner->get_Font();
  const int size = Owner->get_FontSize();
  const engine::FontStyle fontStyle = Owner->get_FontStyle();
  // The comparison is strict, so a text exactly as wide as the box is split too.
  if (MeasureWidth(font, child->Text, size, fontStyle) < static_cast<float>(width)) return;

  // The unsplit word, in a builder kept between layouts.
  static std::u16string& word = *new std::u16string();
  // A copy is needed because each round below overwrites the child's text, while both parts are
  // always cut from the whole word.
  word.assign(child->Text);
  // One character cannot be cut; it stays as wide as it is.
  if (word.size() < 2) return;
  dfMarkupString* rest = dfMarkupString::Obtain(u"");
  InsertChildNode(rest, static_cast<int>(index) + 1);
  // The factor falls from 0.9 to 0.1, but it applies to the length left by the previous round, so
  // the cuts shrink quickly. A word of 20 characters is tried at 18, 14, 9 and 5 until the first
  // part fits. If none fits, the last and shortest cut stays, without a line feed.
  for (int n = 11; n >= 3; --n) {
    const float length = static_cast<float>(child->Text.size());
    // The first part keeps at least one character, so the rest is always shorter than
    // the word and the splitting ends, however narrow the box (a character wider than
    // the box, a box of no width).
    const auto cut = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<float>(n - 2) / 10.0f * length));
    child->set_Text(std::u16string_view(word).substr(0, cut));
    rest->set_Text(std::u16string_view(word).substr(cut));
    if (MeasureWidth(font, child->Text, size, fontStyle) < static_cast<float>(width)) {
      // A line feed is white space: the text's white-space state stays as it is.
      child->Text.push_back(u'\n');
      return;
    }
  }
}

// [lists] --------------------------------------------------------------------------------

void dfMarkupTagList::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  if (ChildNodes.empty()) return;
  dfMarkupStyle own = ApplyTextStyleAttributes(style);
  // Set after the attributes, so an align attribute on the list has no effect on its items.
  own.TextAlign = dfMarkupTextAlign::Left;
  auto* box = dfMarkupBox::Obtain(this, dfMarkupDisplayType::Block, own);
  container->AddChild(box);

  std::u16string bullet;
  if (TagName == u"ul") {
    bullet = kBullet;
  } else {
    // One X is measured for each digit of the item count: 9 items give "X" and 10 give "XX", each
    // followed by the suffix. All items then share one width, wide enough for the longest number.
    bullet.assign(std::to_string(CountItems(*this)).size(), u'X');
    bullet += kNumberSuffix;
  }
  // Rounded up so that a fraction of a pixel is not lost. This must be set before the loop,
  // because each item reads it through get_BulletWidth.
  bulletWidth_ = engine::Mathf::CeilToInt(MeasureWidth(own.Font, bullet, own.FontSize, own.FontStyle));

  for (dfMarkupElement* child : ChildNodes) {
    const auto* tag = dynamic_cast<const dfMarkupTag*>(child);
    // Other children, such as the white space between items, are skipped.
    if (tag != nullptr && tag->TagName == u"li") child->PerformLayout(box, own);
  }
  box->FitToContents();
}

void dfMarkupTagListItem::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  // An empty item adds no box and therefore takes no number, though CountItems still counts it for
  // the width.
  if (ChildNodes.empty()) return;
  auto* item = dfMarkupBox::Obtain(this, dfMarkupDisplayType::ListItem, style);
  item->Margins.top = 10;
  container->AddChild(item);

  auto* list = dynamic_cast<dfMarkupTagList*>(Parent);
  // Without a list as parent there is no bullet width to read, so the children are laid out in the
  // container with no bullet.
  if (list == nullptr) {
    layoutChildren(container, style);
    return;
  }
  style.VerticalAlign = dfMarkupVerticalAlign::Baseline;
  std::u16string bullet(dfMarkupTagList::kBullet);
  if (list->TagName == u"ol") {
    // The item was added to the container above, so the count already includes it: the first item
    // reads 1, the second 2.
    bullet = engine::ToUtf16(std::to_string(container->Children.size()));
    bullet += dfMarkupTagList::kNumberSuffix;
  }
  dfMarkupStyle bulletStyle = style;
  // Right alignment within the shared width makes the ends of the numbers line up, so "9" sits
  // above the last digit of "10". The copy keeps this away from the item's content.
  bulletStyle.TextAlign = dfMarkupTextAlign::Right;
  dfMarkupTextBox* bulletBox = dfMarkupTextBox::Obtain(this, dfMarkupDisplayType::InlineBlock, bulletStyle);
  bulletBox->SetText(bullet);
  // Only the width is replaced; the height is the one the box has after SetText, so the text must
  // be set first.
  bulletBox->Size = Vector2(static_cast<float>(list->get_BulletWidth()), bulletBox->Size.y);
  bulletBox->Margins.left = style.FontSize * 2;
  item->AddChild(bulletBox);

  auto* content = dfMarkupBox::Obtain(this, dfMarkupDisplayType::InlineBlock, style);
  // What remains beside the bullet, less one font size. With a container of 300, a bullet of 20
  // and font size 16, it is 300 - 20 - 32 - 16 = 232. Half of that last 16 becomes the content's
  // left margin below.
  const int width = container->get_Width() - bulletBox->get_Width() - bulletBox->Margins.left - style.FontSize;
  content->Size = Vector2(static_cast<float>(width), static_cast<float>(style.FontSize));
  content->Margins.left = static_cast<int>(static_cast<float>(style.FontSize) * 0.5f);
  item->AddChild(content);

  layoutChildren(content, style);
  // Fitting goes from the inside out, because each outer box depends on the size of the box within
  // it.
  content->FitToContents();
  content->Parent->FitToContents();
  item->FitToContents();
}

// [image] --------------------------------------------------------------------------------

void dfMarkupTagImg::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  // The owner supplies the atlas and the fallback colour, so without one the tag is logged and
  // skipped.
  if (Owner == nullptr) {
    engine::Debug::LogError(kNoOwner + engine::ToUtf8(ToString()));
    return;
  }
  if (const dfMarkupAttribute* a = FindAttribute({kVerticalAlign})) {
    style.VerticalAlign = dfMarkupStyle::ParseVerticalAlignment(a->Value);
  }
  if (const dfMarkupAttribute* a = FindAttribute({kColor})) {
    style.Color = WithAlpha(dfMarkupStyle::ParseColor(a->Value, engine::Color(Owner->get_Color())), style.Opacity);
  }
  const dfMarkupAttribute* source = FindAttribute({kSource});
  if (source == nullptr) return;
  if (engine::ToLowerInvariant(source->Value).starts_with(kIgnoredSourcePrefix)) return;

  dfMarkupBox* box = nullptr;
  dfAtlas* atlas = Owner->get_Atlas();
  const std::string spriteName = engine::ToUtf8(source->Value);
  // The atlas is tried before the image cache, so a sprite wins over an image of the same name.
  // Checking here first keeps LoadImage from throwing for a missing sprite.
  if (atlas != nullptr && atlas->get_Item(spriteName) != nullptr) {
    auto* sprite = dfMarkupSpriteBox::Obtain(this, dfMarkupDisplayType::Inline, style);
    sprite->LoadImage(atlas, spriteName);
    box = sprite;
  } else if (engine::Texture* texture = dfMarkupImageCache::Load(source->Value)) {
    auto* picture = dfMarkupTextureBox::Obtain(this, dfMarkupDisplayType::Inline, style);
    picture->LoadTexture(texture);
    box = picture;
  } else {
    // No box has been obtained on this path, so there is nothing to release and the image takes no
    // space.
    return;
  }

  // The loaded image's own size is copied before box->Size is replaced, as percentages and the
  // aspect ratio depend on it.
  const Vector2 natural = box->Size;
  const dfMarkupAttribute* heightAttribute = FindAttribute({kHeight});
  const dfMarkupAttribute* widthAttribute = FindAttribute({kWidth});
  float height = heightAttribute != nullptr
                     ? static_cast<float>(dfMarkupStyle::ParseSize(heightAttribute->Value, static_cast<int>(natural.y)))
                     : 0.0f;
  float width = widthAttribute != nullptr
                    ? static_cast<float>(dfMarkupStyle::ParseSize(widthAttribute->Value, static_cast<int>(natural.x)))
                    : 0.0f;
  // Zero means not given, so width="0" counts as missing too. With neither side given, the natural
  // size is used.
  if (width == 0.0f && height == 0.0f) {
    width = natural.x;
    height = natural.y;
  } else if (width == 0.0f) {
    // The missing side follows the aspect ratio: an image of 64 by 32 with height 16 gets the
    // width 16 * 64 / 32 = 32. A natural side of 0 would divide by zero, so the result is 0
    // instead.
    width = natural.y != 0.0f ? height * natural.x / natural.y : 0.0f;
  } else if (height == 0.0f) {
    height = natural.x != 0.0f ? width * natural.y / natural.x : 0.0f;
  }
  box->Size = Vector2(width, height);
  // Loading may have set a baseline for the natural size, so it is moved to the bottom of the
  // resized image.
  box->Baseline = static_cast<int>(height);
  container->AddChild(box);
}

// [registry] -----------------------------------------------------------------------------

namespace {

// Gives each class's Refine the same plain function type, so that all of them fit in one map.
template <class T>
dfMarkupTag* Make(dfMarkupTag& source) {
  return T::Refine(source);
}

}  // namespace

dfMarkupTagRegistry::Factory dfMarkupTagRegistry::Find(std::u16string_view name) {
  // Built on the first call and then shared. The keys are views of string literals, which live as
  // long as the program. Lookup is exact, so the name must already be in lower case; an unknown
  // one gives null, which the caller has to handle.
  static const std::unordered_map<std::u16string_view, Factory> registry = {
      {u"a", &Make<dfMarkupTagAnchor>},      {u"strong", &Make<dfMarkupTagBold>},
      {u"b", &Make<dfMarkupTagBold>},        {u"br", &Make<dfMarkupTagBr>},
      {u"font", &Make<dfMarkupTagFont>},     {u"h1", &Make<dfMarkupTagHeading>},
      {u"h2", &Make<dfMarkupTagHeading>},    {u"h3", &Make<dfMarkupTagHeading>},
      {u"h4", &Make<dfMarkupTagHeading>},    {u"h5", &Make<dfMarkupTagHeading>},
      {u"h6", &Make<dfMarkupTagHeading>},    {u"img", &Make<dfMarkupTagImg>},
      {u"em", &Make<dfMarkupTagItalic>},     {u"i", &Make<dfMarkupTagItalic>},
      {u"ul", &Make<dfMarkupTagList>},       {u"ol", &Make<dfMarkupTagList>},
      {u"li", &Make<dfMarkupTagListItem>},   {u"p", &Make<dfMarkupTagParagraph>},
      {u"pre", &Make<dfMarkupTagPre>},       {u"span", &Make<dfMarkupTagSpan>},
  };
  const auto found = registry.find(name);
  return found != registry.end() ? found->second : nullptr;
}
