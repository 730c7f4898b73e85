/*
 * Checks markup parsing from source text to element tree, along with entity replacement and the
 * image cache. Most parser tests hold one parse in Parsed, which owns the result, and compare
 * either a one-line picture of the tree made by Shape or the fields of single tags. Text and tags
 * come from static pools that outlive a single parse, so a Parsed has to end before its pieces can
 * be counted there or taken again. The fixture empties the text and span pools after each of its
 * tests, which lets one of them expect exact counts.
 */
#include "ui/text/markup/df_markup_parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/debug.h"
#include "engine/player.h"
#include "engine/render/texture2d.h"
#include "engine/text/utf16.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "ui/text/markup/df_markup_element.h"
#include "ui/text/markup/df_markup_entity.h"
#include "ui/text/markup/df_markup_image_cache.h"
#include "ui/text/markup/df_markup_tags.h"

namespace {

// A compact picture of a tree: a text element is its text in quotes, a tag its name
// (with a leading slash for an end tag) and its children in parentheses.
// Appended piece by piece: chains of concatenations draw false g++ 12 warnings in Release.
std::string Shape(const dfMarkupElement* element) {
  std::string shape;
  // Text is tried first, because what fails this cast is treated as a tag below. The element must
  // not be null.
  if (const auto* text = dynamic_cast<const dfMarkupString*>(element)) {
    shape += '\'';
    shape += engine::ToUtf8(text->Text);
    shape += '\'';
    return shape;
  }
  // This cast is unchecked: a third kind of element would need its own branch above it.
  const auto* tag = static_cast<const dfMarkupTag*>(element);
  if (tag->IsEndTag) shape += '/';
  shape += engine::ToUtf8(tag->TagName);
  // A tag without children gets no parentheses, so a line break reads "br" and not "br()".
  if (tag->ChildNodes.empty()) return shape;
  shape += '(';
  for (std::size_t i = 0; i < tag->ChildNodes.size(); ++i) {
    if (i > 0) shape += ' ';
    // Calls itself once per level, so the stack grows with the depth of the tree.
    shape += Shape(tag->ChildNodes[i]);
  }
  shape += ')';
  return shape;
}

// The top-level elements of one parse, given back at the end of the test.
class Parsed {
 public:
  // Without an owner the parse runs for no label, which is enough for tests that look only at the
  // tree.
  explicit Parsed(std::u16string_view source, dfRichTextLabel* owner = nullptr)
      : list_(dfMarkupParser::Parse(owner, source)) {}
  // The trees go back first because the loop still reads the list; releasing the list comes last.
  // Each top-level element is released with the whole tree below it.
  ~Parsed() {
    for (dfMarkupElement* element : *list_) dfMarkupElement::ReleaseTree(element);
    list_->Release();
  }
  // A copy would hold the same list and release the same trees a second time.
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;

  std::string Shape() const {
    std::string shape;
    for (int i = 0; i < list_->Count(); ++i) {
      if (i > 0) shape += ' ';
      // The leading colons are needed: inside the class, the plain name finds this member, which
      // takes no arguments, and hides the free function.
      shape += ::Shape((*list_)[i]);
    }
    return shape;
  }
  int Count() const { return list_->Count(); }
  dfMarkupElement* operator[](int i) const { return (*list_)[i]; }
  // Null when the element at i is text and not a tag.
  dfMarkupTag* Tag(int i) const { return dynamic_cast<dfMarkupTag*>((*list_)[i]); }

 private:
  // Owned together with the elements in it, until the destructor runs.
  dfList<dfMarkupElement*>* list_;
};

// Pools are static, so what one test gives back is still there for the next. Only the text and
// span pools are emptied here; a test that looks at another pool cannot count on it starting
// empty.
class dfMarkupParserTest : public testing::Test {
 protected:
  // Runs after the locals of the test body are gone, so the pieces their Parsed objects gave back
  // are already in the pools. The player member is destroyed only after this body, so it still
  // exists while the pools are cleared.
  ~dfMarkupParserTest() override {
    dfMarkupString::ClearPool();
    dfMarkupTagSpan::ClearPool();
  }
  engine::Player player;
};

// Words, runs of blanks and line ends become separate text elements, and a run of text gets a span
// around it. For the double replacement take "&amp;amp;lt;": the first pass turns it into
// "&amp;lt;", and the second makes "&lt;" from the ampersand entry and then "<" from the later
// less-than entry. An escaped tag such as "&lt;b&gt;" therefore ends as text and never opens an
// element.
TEST_F(dfMarkupParserTest, BuildsTheTreeFromTagsAndText) {
  const struct {
    std::u16string source;
    std::string shape;
  } rows[] = {
      {u"hello world", "span('hello' ' ' 'world')"},
      {u"a\nb  \n", "span('a' '\n' 'b' '  ' '\n')"},
      // Any end tag closes the innermost open tag; the stray one stays at the top.
      {u"<p>a</b>c</p>", "p(span('a')) span('c') /p"},
      {u"<b>open <i>to the end", "b(span('open' ' ') i(span('to' ' ' 'the' ' ' 'end')))"},
      {u"<br>x<img src='s'>y", "br span('x') img span('y')"},
      {u"<p/>x", "p span('x')"},
      {u"<UL><Li>a</LI></ul>", "ul(li(span('a')))"},
      {u"<zz>a</zz>", "zz(span('a'))"},
      // Tags are found before entities are replaced.
      {u"&lt;b&gt;x&lt;/b&gt;", "span('<b>x</b>')"},
      // The ampersand entry comes before the less-than entry, and words are replaced twice.
      {u"&amp;lt;", "span('<')"},
      {u"&amp;amp;lt;", "span('<')"},
      // An unmatched '<' stays text.
      {u"x <y", "span('x' ' ' '<y')"},
      {u"a < b", "span('a' ' ' '<' ' ' 'b')"},
      // Carriage returns and tabs are normalised away.
      {u"a\r\nb\rc\td", "span('a' '\n' 'b' '\n' 'c' '    ' 'd')"},
      {u"", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.source));
    const Parsed parsed(row.source);
    EXPECT_EQ(parsed.Shape(), row.shape);
  }
}

// A registered name must give its own class, and several names may share one, as b and strong do.
// The name h7 is not registered and stays a plain dfMarkupTag. That row compares typeid, because a
// cast to the base class would succeed for the derived classes too.
TEST_F(dfMarkupParserTest, RefinesRegisteredNamesIntoTheirTagClasses) {
  const struct {
    std::u16string name;
    std::function<bool(const dfMarkupTag*)> isClass;
  } rows[] = {
      {u"a", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagAnchor*>(t) != nullptr; }},
      {u"b", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagBold*>(t) != nullptr; }},
      {u"strong", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagBold*>(t) != nullptr; }},
      {u"br", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagBr*>(t) != nullptr; }},
      {u"font", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagFont*>(t) != nullptr; }},
      {u"h1", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagHeading*>(t) != nullptr; }},
      {u"h6", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagHeading*>(t) != nullptr; }},
      {u"img", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagImg*>(t) != nullptr; }},
      {u"em", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagItalic*>(t) != nullptr; }},
      {u"i", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagItalic*>(t) != nullptr; }},
      {u"ul", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagList*>(t) != nullptr; }},
      {u"ol", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagList*>(t) != nullptr; }},
      {u"li", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagListItem*>(t) != nullptr; }},
      {u"p", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagParagraph*>(t) != nullptr; }},
      {u"pre", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagPre*>(t) != nullptr; }},
      {u"span", [](const dfMarkupTag* t) { return dynamic_cast<const dfMarkupTagSpan*>(t) != nullptr; }},
      {u"h7", [](const dfMarkupTag* t) { return typeid(*t) == typeid(dfMarkupTag); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.name));
    // For the name b this builds <b color="red">x</b>.
    std::u16string source = u"<";
    source += row.name;
    source += u" color=\"red\">x</";
    source += row.name;
    source += u'>';
    const Parsed parsed(source);
    // At least one and not exactly one: br and img take no children, so the text after them
    // becomes a further top-level element.
    ASSERT_GE(parsed.Count(), 1);
    const dfMarkupTag* tag = parsed.Tag(0);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(row.isClass(tag));
    EXPECT_EQ(tag->TagName, row.name);
    // The refined tag keeps what the generic one read.
    ASSERT_EQ(tag->Attributes.size(), 1u);
    EXPECT_EQ(tag->Attributes[0].Value, u"red");
    // Children must point at the refined tag; one still pointing at the generic tag it replaced
    // fails here. For br and img there is nothing to loop over.
    for (const dfMarkupElement* child : tag->ChildNodes) EXPECT_EQ(child->Parent, tag);
  }
}

// Style declarations take the place of the style attribute in the order: align, style, size reads
// as align, color, font-size, size. Trimming takes off the kind of quote that encloses the value.
// The href value becomes ""x"" once its entities are replaced and loses both double quotes on each
// side, while '""' loses only the single ones and keeps two double quotes.
TEST_F(dfMarkupParserTest, ReadsAttributesAndStyleDeclarations) {
  const struct {
    std::u16string source;
    std::vector<std::pair<std::u16string, std::u16string>> attributes;
    // True for a tag written with a closing slash, and also for BR and img written without one.
    bool closed;
  } rows[] = {
      {u"<font color=\"red\" size='12'>", {{u"color", u"red"}, {u"size", u"12"}}, false},
      {u"<p align=\"right\" style=\"color: red; font-size:12px\" size='3'>",
       {{u"align", u"right"}, {u"color", u"red"}, {u"font-size", u"12px"}, {u"size", u"3"}},
       false},
      // Values empty after trimming are dropped; declarations are not filtered.
      {u"<p a=\"\" b=\"x\" c='\"\"'>", {{u"b", u"x"}, {u"c", u"\"\""}}, false},
      {u"<p style=\"color:\">", {{u"color", u""}}, false},
      // Style keys are lower-cased, attribute names keep their case.
      {u"<p style=\"COLOR:Red\" SIZE=\"2\">", {{u"color", u"Red"}, {u"SIZE", u"2"}}, false},
      // Entities in values are replaced, then the quotes around the value trimmed.
      {u"<a href=\"&quot;x&quot;\">", {{u"href", u"x"}}, false},
      {u"<a title=\"a &amp; b\"/>", {{u"title", u"a & b"}}, true},
      {u"<BR>", {}, true},
      {u"<img src=\"s\">", {{u"src", u"s"}}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.source));
    const Parsed parsed(row.source);
    ASSERT_EQ(parsed.Count(), 1);
    const dfMarkupTag* tag = parsed.Tag(0);
    ASSERT_NE(tag, nullptr);
    // Gathered into pairs so that one comparison covers the number, the order and the text of the
    // attributes.
    std::vector<std::pair<std::u16string, std::u16string>> read;
    for (const dfMarkupAttribute& a : tag->Attributes) read.emplace_back(a.Name, a.Value);
    EXPECT_EQ(read, row.attributes);
    EXPECT_EQ(tag->IsClosedTag, row.closed);
  }
}

TEST_F(dfMarkupParserTest, FindAttributeIsExactAndTakesTheFirstInAttributeOrder) {
  // Read in order, the attributes are COLOR=blue, size=1, font-size=2 and, from the style with its
  // key lower-cased, color=red.
  const Parsed parsed(u"<p COLOR=\"blue\" size=\"1\" font-size=\"2\" style=\"COLOR:red\">");
  const dfMarkupTag* tag = parsed.Tag(0);
  ASSERT_NE(tag, nullptr);
  // The first attribute is passed over because its name differs in case, so the answer is red from
  // the style and not blue.
  const dfMarkupAttribute* color = tag->FindAttribute({u"color"});
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->Value, u"red");
  // The order of the names asked for does not matter: font-size is named first, but size stands
  // earlier in the tag and wins with 1.
  const dfMarkupAttribute* size = tag->FindAttribute({u"font-size", u"size"});
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->Value, u"1");
  EXPECT_EQ(tag->FindAttribute({u"missing"}), nullptr);
}

TEST_F(dfMarkupParserTest, GivesEveryTagTheOwnerAndDebugTexts) {
  uitest::UiScene scene;
  auto* label = scene.Add<dfRichTextLabel>(0, 0, 100, 100);
  // Declared after the scene, so the tags that hold the label as their Owner are given back before
  // the scene goes.
  const Parsed parsed(u"<p a=\"1\">x<b>y</b></p><br>", label);
  ASSERT_EQ(parsed.Count(), 2);
  const dfMarkupTag* p = parsed.Tag(0);
  EXPECT_EQ(p->Owner, label);
  // Child 0 is the span put around x, so the b tag is child 1.
  EXPECT_EQ(static_cast<const dfMarkupTag*>(p->ChildNodes[1])->Owner, label);
  // The text form includes the spans the parser added, and a line break is written closed although
  // the source had no slash.
  EXPECT_EQ(p->ToString(), u"<p a=\"1\"><span>x</span><b><span>y</span></b></p>");
  EXPECT_EQ(parsed.Tag(1)->ToString(), u"<br/>");
  EXPECT_NE(p->ID, parsed.Tag(1)->ID);
}

// Tags, generic or of a class, go round pools: one taken again for another text carries
// nothing of its last use and takes a new ID made from its lower-case name.
TEST_F(dfMarkupParserTest, ReusedTagsCarryNothingFromTheirLastUse) {
  // Copies of the IDs, because the tags themselves go back to their pools at the end of the block.
  std::u16string firstParagraph, firstUnknown;
  {
    const Parsed first(u"<P Align=\"right\">x<BR/></P><Unknown Key=\"v\">y</Unknown>");
    ASSERT_EQ(first.Shape(), "p(span('x') br) unknown(span('y'))");
    firstParagraph = first.Tag(0)->ID;
    firstUnknown = first.Tag(1)->ID;
  }
  // Only more than zero: the fixture does not empty these two pools, so earlier tests may have
  // left pieces in them.
  EXPECT_GT(dfMarkupTagParagraph::PoolCount(), 0);
  EXPECT_GT(dfMarkupTag::PoolCount(), 0);
  const Parsed again(u"<p>z</p><unknown/>");
  ASSERT_EQ(again.Shape(), "p(span('z')) unknown");
  for (int i = 0; i < again.Count(); ++i) {
    const dfMarkupTag* tag = again.Tag(i);
    SCOPED_TRACE(engine::ToUtf8(tag->TagName));
    // The first texts gave both tags an attribute, Align and Key, so one left over from that use
    // would show here.
    EXPECT_TRUE(tag->Attributes.empty());
    EXPECT_FALSE(tag->IsEndTag);
    EXPECT_TRUE(tag->ID.starts_with(tag->TagName));
  }
  // The flag must follow the new source: p has no slash, unknown has one this time and had none
  // before.
  EXPECT_FALSE(again.Tag(0)->IsClosedTag);
  EXPECT_TRUE(again.Tag(1)->IsClosedTag);
  EXPECT_TRUE(firstParagraph.starts_with(u"p"));
  EXPECT_TRUE(firstUnknown.starts_with(u"unknown"));
  // The names are the same in both parses, so only the part of the ID after the name can make the
  // difference.
  EXPECT_NE(again.Tag(0)->ID, firstParagraph);
  EXPECT_NE(again.Tag(1)->ID, firstUnknown);
  // A line break stays closed whatever sets its flag.
  dfMarkupTagBr* br = dfMarkupTagBr::Obtain();
  br->set_IsClosedTag(false);
  EXPECT_TRUE(br->get_IsClosedTag());
  dfMarkupElement::ReleaseTree(br);
}

TEST_F(dfMarkupParserTest, AFailureShowsTheErrorInTheLabelAndYieldsNothing) {
  uitest::UiScene scene;
  auto* label = scene.Add<dfRichTextLabel>(0, 0, 100, 100);
  std::vector<std::string> errors;
  // The errors are expected here, so they are kept out of the test output until the echo is
  // switched on again below.
  engine::Debug::SetEchoToStderr(false);
  // The listener holds a reference to errors and has to be removed while that vector is still
  // alive.
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) errors.push_back(message);
  });
  std::u16string deep;
  // The loop includes kMaxDepth itself, so it writes one more opening tag than the limit allows.
  for (int i = 0; i <= dfMarkupParser::kMaxDepth; ++i) deep += u"<b>";
  {
    const Parsed parsed(deep + u"x", label);
    // A failed parse still returns a list, only an empty one, so Parsed can release it as usual.
    EXPECT_EQ(parsed.Count(), 0);
  }
  {
    // Without a label the error is only logged.
    const Parsed parsed(deep, nullptr);
    EXPECT_EQ(parsed.Count(), 0);
  }
  engine::Debug::RemoveListener(token);
  engine::Debug::SetEchoToStderr(true);
  // One error for each of the two failed parses.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(label->get_Text().starts_with(dfMarkupParser::kErrorPrefix));
  // The label shows the same message that was logged, prefix included.
  EXPECT_EQ(engine::ToUtf16(errors[0]), label->get_Text());

  // One level less is fine.
  const Parsed parsed(deep.substr(3) + u"x", label);
  // Cutting the first three characters removed one <b>, which leaves exactly kMaxDepth open tags.
  // They nest in one another, so the top level holds a single element.
  EXPECT_EQ(parsed.Count(), 1);
}

// The exact counts below need both pools to be empty when the test starts.
TEST_F(dfMarkupParserTest, ReleasedTextAndSpansComeBackFromTheirPools) {
  {
    const Parsed parsed(u"<span margin=\"4\">a b</span>");
  }
  // The markup span and the word span went back, with the three words.
  EXPECT_EQ(dfMarkupTagSpan::PoolCount(), 2);
  EXPECT_EQ(dfMarkupString::PoolCount(), 3);
  // Two rounds for the two pooled spans: with the oldest handed out first, both are seen,
  // including the one that carried the margin attribute.
  for (int i = 0; i < 2; ++i) {
    dfMarkupTagSpan* span = dfMarkupTagSpan::Obtain();
    EXPECT_TRUE(span->Attributes.empty());
    EXPECT_TRUE(span->ChildNodes.empty());
    EXPECT_EQ(span->Owner, nullptr);
    dfMarkupElement::ReleaseTree(span);
  }
  // A pooled text element is replaced once, not normalised.
  dfMarkupString* text = dfMarkupString::Obtain(u"&lt;\t");
  // The entity is replaced but the tab stays, where a parse would have turned it into four spaces.
  EXPECT_EQ(text->Text, u"<\t");
  EXPECT_FALSE(text->IsWhitespace);
  dfMarkupElement::ReleaseTree(text);
}

// One call walks the table once, in order. "&amp;gt;" first becomes "&gt;" and then ">", because
// the ampersand entry comes before the greater-than entry. Unknown names and an entity without its
// semicolon stay as they are.
TEST(dfMarkupEntity, ReplacesEveryEntityOfTheTable) {
  const struct {
    std::u16string text;
    std::u16string replaced;
  } rows[] = {
      {u"a&nbsp;b&#160;c", u"a b c"},
      {u"&quot;&apos;&amp;&lt;&gt;", u"\"'&<>"},
      {u"&copy; &reg;", u"\u00A9 \u00AE"},
      {u"&amp;gt;", u">"},
      {u"&unknown; & &amp", u"&unknown; & &amp"},
      {u"no entities", u"no entities"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.text));
    EXPECT_EQ(dfMarkupEntity::Replace(row.text), row.replaced);
  }
  // The rows above use all nine entries, so a new entity needs both a row and a new count here.
  EXPECT_EQ(dfMarkupEntity::Table().size(), 9u);
}

TEST(dfMarkupImageCache, FindsAddedTexturesInAnyCase) {
  engine::Player player;
  auto texture = std::make_shared<engine::Texture2D>(4, 2, "picture");
  // Making a texture does not enter it in the cache, so the lookup finds nothing yet.
  EXPECT_EQ(dfMarkupImageCache::Load(u"Picture"), nullptr);
  // The cache is given a bare pointer while the test keeps the texture alive. Both entries are
  // dropped again, by Unload and by Clear, before the shared pointer ends.
  dfMarkupImageCache::Add(u"Pictures/Map", texture.get());
  EXPECT_EQ(dfMarkupImageCache::Load(u"pictures/map"), texture.get());
  EXPECT_EQ(dfMarkupImageCache::Load(u"PICTURES/MAP"), texture.get());
  // Unloading ignores case as well: the entry was added as Pictures/Map.
  dfMarkupImageCache::Unload(u"pictures/MAP");
  EXPECT_EQ(dfMarkupImageCache::Load(u"pictures/map"), nullptr);
  dfMarkupImageCache::Add(u"a", texture.get());
  dfMarkupImageCache::Clear();
  EXPECT_EQ(dfMarkupImageCache::Load(u"a"), nullptr);
}

TEST(dfMarkupImageCache, LoadsPictureAssetsByPlainPathOnly) {
  engine::Player player;
  std::vector<std::string> errors;
  // Collects errors over the whole test, so the loads that fail below have to return null without
  // logging one.
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) errors.push_back(message);
  });
  engine::Texture* journal = dfMarkupImageCache::Load(u"Atlases/Journal");
  ASSERT_NE(journal, nullptr);
  // A width above zero rules out an empty texture object.
  EXPECT_GT(journal->width(), 0);
  // Loaded once, then found in the cache.
  EXPECT_EQ(dfMarkupImageCache::Load(u"atlases/journal"), journal);
  // Names from markup never leave the assets folder, and a missing picture is quiet.
  for (const std::u16string_view name : {u"../atlases/journal", u"/etc/passwd", u"atlases/none", u""}) {
    SCOPED_TRACE(engine::ToUtf8(name));
    EXPECT_EQ(dfMarkupImageCache::Load(name), nullptr);
  }
  engine::Debug::RemoveListener(token);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
