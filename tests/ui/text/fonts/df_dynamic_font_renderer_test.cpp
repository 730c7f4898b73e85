/*
 * Sends short texts through the pooled dynamic renderer and compares the vertices, colours and
 * sizes it produces with numbers worked out from a synthetic face whose glyphs are 10 wide and 20
 * tall on a baseline of 16. Rendering text with new glyphs also marks the font as changed in the
 * static font tracker. A tracker flush then calls the active font users, which queue their
 * characters again, and passes the queued requests on to the engine font. The renderer pool and
 * the tracker outlive a single test, so tests clear or measure that state before relying on it.
 * The last tests use the font directly for metrics, lookup by name and requests made during a
 * flush.
 */
#include "ui/text/fonts/df_dynamic_font_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <utility>
#include <algorithm>

#include "engine/player.h"
#include "ui/core/df_exceptions.h"
#include "ui/support/text_fixtures.h"
#include "engine/prefab.h"
#include "ui/core/df_control.h"
#include "ui/text/fonts/df_font_tracker.h"
#include "ui/text/fonts/i_dynamic_font_user.h"

namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;
using Renderer = dfDynamicFont::DynamicFontRenderer;

// Members are built in the order written and destroyed in reverse, so the player exists before the
// fonts' objects are created and is still there when they go. Each test gets a fresh fixture, and
// with it an empty `data`.
class DynamicRendererTest : public testing::Test {
 protected:
  // Hands out a renderer with its settings written explicitly, because a pooled one can carry
  // values from its last use. The smart pointer runs the renderer's Disposer at the end of the
  // scope instead of deleting it. Tests then change only the settings they are about.
  std::unique_ptr<Renderer, dfTextRenderer::Disposer> Obtain(Vector2 maxSize, bool wordWrap = true) {
    std::unique_ptr<Renderer, dfTextRenderer::Disposer> renderer(
        static_cast<Renderer*>(fonts.dynamic->ObtainRenderer()));
    renderer->set_MaxSize(maxSize);
    renderer->set_WordWrap(wordWrap);
    renderer->set_PixelRatio(1.0f);
    renderer->set_Origin(Vector3(0, 0, 0));
    renderer->set_ShadowColor(Color32(0, 0, 0, 255));
    renderer->set_ShadowOffset(Vector2(2, -2));
    renderer->set_OutlineColor(Color32(0, 0, 255, 255));
    renderer->set_OutlineSize(1);
    // The atlas and buffer survive a Release, so a renderer from the pool may still point at the
    // local sprite buffer of an earlier test until these two lines clear it.
    renderer->set_SpriteAtlas(nullptr);
    renderer->set_SpriteBuffer(nullptr);
    return renderer;
  }

  engine::Player player;
  // The argument is the one character the synthetic face has no glyph for; the missing-character
  // test depends on it.
  uitest::TextFixtures fonts{u"\u00e9"};
  dfRenderData data;
};

// "aa bb" is 5 x 10 = 50 wide and fits into 55, while adding " cc" would need 80, so "cc" wraps to
// the second line.
TEST_F(DynamicRendererTest, WrapsAndPlacesGlyphsOnTheBaseline) {
  const std::u16string text = u"aa bb cc";
  auto renderer = Obtain(Vector2(55, 100));
  renderer->Render(text, data);
  EXPECT_EQ(renderer->get_LineCount(), 2);
  // Lines are one baseline (16) apart.
  EXPECT_EQ(renderer->get_RenderedSize(), Vector2(50, 32));
  // Six letters of four vertices each; the blanks advance the pen but add no quads.
  ASSERT_EQ(data.Vertices.Count(), 24);
  // The synthetic glyph fills the line box: top at the line's top, 20 tall.
  EXPECT_EQ(data.Vertices[0], Vector3(0, 0, 0));
  // A quad runs top left, top right, bottom right, bottom left, and y decreases downwards. Index 2
  // is therefore the corner opposite index 0.
  EXPECT_EQ(data.Vertices[2], Vector3(10, -20, 0));
  // Four letters fill indices 0 to 15, so 16 is the top left of the first "c", one baseline below
  // the first line.
  EXPECT_EQ(data.Vertices[16], Vector3(0, -16, 0));
  EXPECT_EQ(data.Material.get(), fonts.dynamic->get_Material());
  // Measure has to agree with the size Render reported, since a caller may lay out by one and draw
  // by the other.
  EXPECT_EQ(renderer->Measure(text), Vector2(50, 32));
}

// The font size of 16 times the scale of 1.5 gives 24. The engine font keeps glyphs per size, so
// finding "a" at 24 and not at 16 shows which size was requested.
TEST_F(DynamicRendererTest, RequestsGlyphsAtTheScaledSize) {
  const std::u16string text = u"a";
  auto renderer = Obtain(Vector2(100, 100));
  renderer->set_TextScale(1.5f);
  renderer->Render(text, data);
  engine::CharacterInfo info;
  EXPECT_TRUE(fonts.engineFont->GetCharacterInfo(u'a', info, 24));
  EXPECT_FALSE(fonts.engineFont->GetCharacterInfo(u'a', info, 16));
}

// One letter gives six quads: the shadow at 0 to 3, four outline copies at 4 to 19 and the glyph
// itself at 20 to 23. The glyph comes last so that it is drawn over its copies. With a text scale
// of 2 the shadow offset stays (2, -2) and does not become (4, -4).
TEST_F(DynamicRendererTest, ShadowAndOutlineCopiesAreNotScaled) {
  const std::u16string text = u"a";
  auto renderer = Obtain(Vector2(100, 100));
  renderer->set_TextScale(2.0f);
  renderer->set_Shadow(true);
  renderer->set_Outline(true);
  renderer->Render(text, data);
  ASSERT_EQ(data.Vertices.Count(), 24);
  // Offsets are taken from the glyph's own first corner, so the checks hold wherever the scaled
  // glyph is placed.
  const Vector3 glyph = data.Vertices[20];
  EXPECT_EQ(data.Vertices[0], glyph + Vector3(2, -2, 0));
  EXPECT_EQ(data.Vertices[4], glyph + Vector3(-1, -1, 0));
  EXPECT_EQ(data.Colors[0], Color32(0, 0, 0, 255));
  EXPECT_EQ(data.Colors[20], Color32(255, 255, 255, 255));
}

// Spacing goes between characters and not after the last one: 3 x 10 + 2 x 2 = 34.
TEST_F(DynamicRendererTest, CharacterSpacingWidensMeasureAndDrawAlike) {
  const std::u16string text = u"abc";
  auto renderer = Obtain(Vector2(200, 100));
  renderer->set_CharacterSpacing(2);
  EXPECT_EQ(renderer->Measure(text).x, 34.0f);
  renderer->Render(text, data);
  EXPECT_EQ(data.Vertices[9].x, 34.0f);  // right edge of "c"
}

// The missing character leaves two quads, and "b" starts at 10, right after "a".
TEST_F(DynamicRendererTest, MissingCharactersDrawNothingAndDoNotAdvance) {
  const std::u16string text = u"a\u00e9b";
  auto renderer = Obtain(Vector2(200, 100));
  renderer->Render(text, data);
  ASSERT_EQ(data.Vertices.Count(), 8);
  EXPECT_EQ(data.Vertices[4].x, 10.0f);
  // The widths keep an entry of 0 for the missing character, so an index into them still matches
  // the index in the text.
  EXPECT_EQ(renderer->GetCharacterWidths(text), (std::vector<float>{10, 0, 10}));
}

// The pen passes "a" from 0 to 10, the sprite from 10 to 26 and then "b" from 26. The tag uses up
// width in the text but its quad lands in the other buffer.
TEST_F(DynamicRendererTest, InlineSpritesGoIntoTheirOwnBuffer) {
  const std::u16string text = u"a[sprite heart]b";
  // Declared before the renderer that points to it, so it is destroyed after the renderer has been
  // handed back.
  dfRenderData sprites;
  auto renderer = Obtain(Vector2(200, 100));
  renderer->set_ProcessMarkup(true);
  renderer->set_SpriteAtlas(fonts.atlas);
  renderer->set_SpriteBuffer(&sprites);
  renderer->set_Opacity(0.5f);
  renderer->Render(text, data);
  EXPECT_EQ(data.Vertices.Count(), 8);
  ASSERT_EQ(sprites.Vertices.Count(), 4);
  // Square sprite, one baseline (16) tall, after the first glyph; opaque white outside tags.
  EXPECT_EQ(sprites.Vertices[0], Vector3(10, 0, 0));
  EXPECT_EQ(sprites.Vertices[2], Vector3(26, -16, 0));
  EXPECT_EQ(sprites.Colors[0], Color32(255, 255, 255, 255));
  EXPECT_EQ(data.Vertices[4].x, 26.0f);
  // 255 x 0.5 is 127.5, cut down to 127. The opacity reaches the text's colours, while the
  // sprite's alpha above stays 255.
  EXPECT_EQ(data.Colors[0].a, 127);
}

// The tag is still taken as markup, so its letters are not drawn as text, and "b" follows "a"
// directly at 10.
TEST_F(DynamicRendererTest, SpriteTagWithoutNameIsZeroWidthAndDrawsNothing) {
  const std::u16string text = u"a[sprite]b";
  dfRenderData sprites;
  auto renderer = Obtain(Vector2(200, 100));
  renderer->set_ProcessMarkup(true);
  renderer->set_SpriteAtlas(fonts.atlas);
  renderer->set_SpriteBuffer(&sprites);
  EXPECT_NO_THROW(renderer->Render(text, data));
  EXPECT_EQ(sprites.Vertices.Count(), 0);
  EXPECT_EQ(data.Vertices[4].x, 10.0f);
}

TEST_F(DynamicRendererTest, AlignmentAndClipping) {
  {
    SCOPED_TRACE("right alignment; a line narrower than a pixel is never shifted");
    const std::u16string text = u"aa";
    dfRenderData out;
    auto renderer = Obtain(Vector2(55, 100));
    renderer->set_TextAlignment(1);
    renderer->Render(text, out);
    // The text is 20 wide in a box of 55. Half of the free 35 is 17.5, and rounding up starts the
    // line on a whole pixel.
    EXPECT_EQ(out.Vertices[0].x, 18.0f);  // ceil(17.5)
  }
  {
    SCOPED_TRACE("every line is clipped at the bottom");
    const std::u16string text = u"a\nb\nc";
    dfRenderData out;
    // The three lines have their tops at 0, -16 and -32 and their bottoms at -20, -36 and -52.
    // Clipping at -24 leaves the first whole, cuts the second to 8 high and flattens the third.
    auto renderer = Obtain(Vector2(100, 24));
    renderer->Render(text, out);
    // A glyph that is clipped away entirely keeps its four vertices, so the count stays at three
    // quads.
    ASSERT_EQ(out.Vertices.Count(), 12);
    for (const Vector3& v : out.Vertices) EXPECT_GE(v.y, -24.0f);
    EXPECT_EQ(out.Vertices[0].y, 0.0f);    // the first line's top is untouched
    EXPECT_EQ(out.Vertices[11].y, -24.0f);  // the third collapses onto the clip line
    EXPECT_EQ(out.Vertices[8].y, -24.0f);
  }
  {
    SCOPED_TRACE("right clip");
    const std::u16string text = u"aaaaaa";
    dfRenderData out;
    // Without wrapping the six glyphs run to 60 on one line, and the right edge of the last is
    // pulled back to the box's 55.
    auto renderer = Obtain(Vector2(55, 100), false);
    renderer->Render(text, out);
    EXPECT_EQ(out.Vertices[21].x, 55.0f);
  }
}

TEST_F(DynamicRendererTest, SpriteSettingsSurviveReleaseAndReset) {
  dfRenderData sprites;
  // Taken straight from the font and not through Obtain, which would clear the very settings under
  // test.
  dfTextRenderer* first = fonts.dynamic->ObtainRenderer();
  static_cast<Renderer*>(first)->set_SpriteAtlas(fonts.atlas);
  static_cast<Renderer*>(first)->set_SpriteBuffer(&sprites);
  first->Release();
  // The pool hands renderers out in the order they came back; find this one again.
  std::vector<dfTextRenderer*> obtained;
  bool found = false;
  // The pool may hold renderers returned earlier, so several may have to be taken before this one
  // comes round. The limit of 64 ends the search if it does not.
  for (int i = 0; i < 64 && !found; ++i) {
    auto* again = static_cast<Renderer*>(fonts.dynamic->ObtainRenderer());
    // Those taken are held until the search is over, so that a pass cannot get a renderer seen in
    // an earlier one.
    obtained.push_back(again);
    if (again != first) continue;
    found = true;
    EXPECT_EQ(again->get_SpriteAtlas(), fonts.atlas);
    EXPECT_EQ(again->get_SpriteBuffer(), &sprites);
    // `sprites` is local to this test; without this the pooled renderer would keep a pointer to it
    // after it is gone.
    again->set_SpriteBuffer(nullptr);
  }
  EXPECT_TRUE(found) << "the released renderer never came back";
  for (dfTextRenderer* renderer : obtained) renderer->Release();
}

// A second Release must not add the renderer to the pool again, or two later callers could be
// handed the same object. The count is read after obtaining, so exactly one more is expected.
TEST_F(DynamicRendererTest, ReleaseIsGuarded) {
  dfTextRenderer* renderer = fonts.dynamic->ObtainRenderer();
  const int pooled = Renderer::PoolCount();
  renderer->Release();
  renderer->Release();
  EXPECT_EQ(Renderer::PoolCount(), pooled + 1);
}

// Measure raises inside EXPECT_THROW and the block carries on. Render then raises out of the
// block, and unwinding destroys the Scoped object, which puts the renderer back.
TEST_F(DynamicRendererTest, WithoutAnEngineFontRenderingRaisesAndTheScopeStillReturnsTheRenderer) {
  const std::u16string text = u"a";
  dfDynamicFont* empty = engine::GameObject::Create("Empty Font")->AddComponent<dfDynamicFont>();
  EXPECT_FALSE(empty->get_IsValid());
  // Lives outside the try block because it is compared after the scope has closed.
  int pooled = 0;
  try {
    dfTextRenderer::Scoped renderer(empty->ObtainRenderer());
    pooled = Renderer::PoolCount();
    EXPECT_THROW(renderer->Measure(text), NullReferenceException);
    renderer->Render(text, data);
    ADD_FAILURE() << "rendering without an engine font must raise";
  } catch (const NullReferenceException& error) {
    // The message names the font's game object, so a user can tell which font lacks its engine
    // font.
    EXPECT_NE(std::string(error.what()).find("Empty Font"), std::string::npos);
  }
  EXPECT_EQ(Renderer::PoolCount(), pooled + 1);
}

// A control that queues its text again whenever the tracker lists its font as changed.
class FontUser : public dfControl, public IDynamicFontUser {
 public:
  dfDynamicFont* font = nullptr;
  std::u16string text = u"xyz";
  int updates = 0;
  // Counts each call, but queues text only while the tracker lists this font. A flush with nothing
  // changed therefore raises `updates` and leaves the font's queue empty.
  void UpdateFontInfo() override {
    ++updates;
    if (font != nullptr && dfFontTracker::IsInvalid(font) && !text.empty()) {
      font->AddCharacterRequest(text, 16, engine::FontStyle::Normal);
    }
  }
};

// The interface first: its place in the object differs from FontUser's.
class CountingUser : public IDynamicFontUser, public dfControl {
 public:
  int updates = 0;
  void UpdateFontInfo() override { ++updates; }
};

// The interface lies at a different offset in the two user classes, so the step from control to
// interface has to be right for each type. The plain control is no font user and must be passed
// over.
TEST_F(DynamicRendererTest, FlushReachesEveryKindOfFontUser) {
  FontUser* first = engine::GameObject::Create("a")->AddComponent<FontUser>();
  CountingUser* second = engine::GameObject::Create("b")->AddComponent<CountingUser>();
  CountingUser* third = engine::GameObject::Create("c")->AddComponent<CountingUser>();
  engine::GameObject::Create("plain")->AddComponent<dfControl>();
  for (int frame = 1; frame <= 3; ++frame) {
    dfFontTracker::Flush();
    EXPECT_EQ(first->updates, frame);
    EXPECT_EQ(second->updates, frame);
    EXPECT_EQ(third->updates, frame);
  }
  third->set_enabled(false);  // leaves the active controls
  dfFontTracker::Flush();
  // The disabled user stays at its 3 calls while the one before it goes on to 4.
  EXPECT_EQ(third->updates, 3);
  EXPECT_EQ(second->updates, 4);
}

TEST_F(DynamicRendererTest, FlushMakesFontUsersRequestTheirCharactersAgain) {
  // The tracker is static; this clears any font an earlier test left marked as changed.
  dfFontTracker::Flush();
  FontUser* user = engine::GameObject::Create("user")->AddComponent<FontUser>();
  user->font = fonts.dynamic;
  dfControl* other = engine::GameObject::Create("plain")->AddComponent<dfControl>();
  (void)other;

  // The return value tells whether any font had changed, not whether users were called.
  EXPECT_FALSE(dfFontTracker::Flush());  // nothing changed: users are asked, nothing requested
  EXPECT_EQ(user->updates, 1);
  EXPECT_EQ(fonts.dynamic->PendingRequestCount(), 0);

  const std::u16string text = u"a";
  auto renderer = Obtain(Vector2(100, 100));
  // The glyph for "a" is new to the engine font, and getting it marks the font as changed.
  renderer->Render(text, data);
  EXPECT_TRUE(dfFontTracker::IsInvalid(fonts.dynamic));
  renderer->Measure(text);
  EXPECT_EQ(dfFontTracker::ChangedCount(), 1);  // marked once
  engine::CharacterInfo info;
  // "x" belongs only to the user's text, so its absence here proves that the flush below is what
  // brings it in.
  EXPECT_FALSE(fonts.engineFont->GetCharacterInfo(u'x', info, 16));

  // The order inside the flush matters: the user must be called while the font is still listed, or
  // its own check would skip the request. What it queued is then sent to the engine font, and the
  // list ends up empty.
  EXPECT_TRUE(dfFontTracker::Flush());
  EXPECT_EQ(user->updates, 2);
  EXPECT_TRUE(fonts.engineFont->GetCharacterInfo(u'x', info, 16));
  EXPECT_EQ(fonts.dynamic->PendingRequestCount(), 0);
  EXPECT_EQ(dfFontTracker::ChangedCount(), 0);
  EXPECT_FALSE(dfFontTracker::Flush());
}

// A font user that logs its calls and, on the flush its script names, enables or
// disables other controls (itself included) from inside its UpdateFontInfo.
class ScriptedUser : public dfControl, public IDynamicFontUser {
 public:
  // This and the next two pointers refer to locals of FlushScript and are not owned. They must be
  // set before the first flush, as UpdateFontInfo uses them unchecked.
  std::vector<std::string>* log = nullptr;
  std::vector<dfControl*>* all = nullptr;
  // A pointer to the running counter, so every user sees the current flush number without being
  // told.
  const int* flush = nullptr;
  std::vector<std::pair<int, int>> script;  // (flush, index in `all` to toggle)
  void UpdateFontInfo() override {
    // Logged before the script runs, so a user that disables itself still shows up in the flush
    // where it did so.
    log->push_back(gameObject()->name());
    for (const auto& [when, index] : script) {
      if (when != *flush) continue;
      dfControl* other = (*all)[static_cast<std::size_t>(index)];
      // A toggle, so its effect depends on the state at that moment: the same step enables a
      // disabled control and disables an enabled one.
      other->set_enabled(!other->enabled());
    }
  }
};

// The flush visits the font users exactly as a walk of every active control by index
// would, also when users enable and disable controls while it runs.
std::vector<std::string> FlushScript(bool walkEveryControl) {
  // Each run builds its own player and its own eight controls, so both ways of visiting start from
  // the same state.
  engine::Player player;
  std::vector<std::string> log;
  std::vector<dfControl*> all;
  int flush = 0;
  for (int i = 0; i < 8; ++i) {
    engine::GameObject* object = engine::GameObject::Create(std::string(1, static_cast<char>('a' + i)));
    // Indices 2 and 5 become plain controls. They take up places among the active controls without
    // being visited.
    if (i % 3 == 2) {
      all.push_back(object->AddComponent<dfControl>());  // no font user
      continue;
    }
    auto* user = object->AddComponent<ScriptedUser>();
    user->log = &log;
    user->all = &all;
    user->flush = &flush;
    all.push_back(user);
  }
  // The cast is valid only for indices that hold a ScriptedUser: 0, 1, 3, 4, 6 and 7.
  auto scripted = [&all](int index) { return static_cast<ScriptedUser*>(all[static_cast<std::size_t>(index)]); };
  scripted(0)->script = {{1, 3}, {3, 5}, {4, 1}};  // disables later users, one at once re-enabled by another
  scripted(1)->script = {{2, 1}, {2, 2}};            // disables itself and a plain control
  scripted(4)->script = {{1, 0}, {3, 3}, {5, 1}};    // disables an earlier user, re-enables a later one
  scripted(6)->script = {{3, 0}, {4, 5}};
  // Starts disabled, so the first toggle of index 3, made by "a" in flush 1, brings it in while
  // that flush is running.
  all[3]->set_enabled(false);
  // The users read this same variable through their pointers. The scripts act in flushes 1 to 5,
  // which leaves a quiet flush at either end.
  for (flush = 0; flush < 7; ++flush) {
    if (walkEveryControl) {
      const dfList<dfControl*>& controls = dfControl::ActiveInstances();
      // The count is read again on each step and the index is not adjusted when the list changes.
      // Controls that join or leave during the walk thus affect which ones are still reached, and
      // Flush has to give the same result.
      for (int i = 0; i < controls.Count(); ++i) {
        if (auto* user = dynamic_cast<IDynamicFontUser*>(controls[i])) user->UpdateFontInfo();
      }
    } else {
      dfFontTracker::Flush();
    }
    // Marks the end of a flush, so a call that slips into the next flush makes the logs differ.
    log.push_back("|");
  }
  return log;
}

TEST(dfFontTracker, FlushVisitsTheFontUsersAsAWalkOfEveryActiveControlWould) {
  const std::vector<std::string> flushed = FlushScript(false);
  EXPECT_EQ(flushed, FlushScript(true));
  // Two empty logs would also be equal; this makes sure users were really called.
  EXPECT_GT(std::count(flushed.begin(), flushed.end(), "a"), 2);
}

TEST_F(DynamicRendererTest, TrackerKeepsDynamicFontsOnly) {
  dfFontTracker::Flush();
  dfFontTracker::Invalidate(fonts.bitmap);
  dfFontTracker::Invalidate(nullptr);
  EXPECT_EQ(dfFontTracker::ChangedCount(), 0);
  dfFontTracker::Invalidate(fonts.dynamic);
  dfFontTracker::Invalidate(fonts.dynamic);
  EXPECT_EQ(dfFontTracker::ChangedCount(), 1);
  // The pending list, kept apart from the changed list, refuses a bitmap font as well.
  dfFontTracker::RegisterChanged(fonts.bitmap);
  EXPECT_EQ(dfFontTracker::PendingCount(), 0);
  // A font destroyed after it queued requests is skipped by the flush.
  fonts.dynamic->AddCharacterRequest(u"q", 16, engine::FontStyle::Normal);
  // Destroyed at once and not at the end of the frame, so the flush meets an entry whose font is
  // already gone.
  engine::Object::DestroyImmediate(fonts.dynamic->gameObject());
  EXPECT_NO_THROW(dfFontTracker::Flush());
}

TEST_F(DynamicRendererTest, RequestsMadeWhileAFlushGrowsTheTextureWaitForTheNextFlush) {
  // The texture's growth reaches the font's users inside the flush; each asks again.
  int again = 0;
  fonts.engineFont->textureRebuilt.AddListener([&](engine::Font*) {
    for (int i = 0; i < 40; ++i) fonts.dynamic->AddCharacterRequest(u"ab", 16, engine::FontStyle::Normal);
    ++again;
  });
  std::u16string many;
  // 400 different characters in a single request, enough to make the texture grow partway through
  // the three queued requests.
  for (char16_t c = 0x100; c < 0x100 + 400; ++c) many.push_back(c);
  fonts.dynamic->AddCharacterRequest(u"x", 16, engine::FontStyle::Normal);
  fonts.dynamic->AddCharacterRequest(many, 16, engine::FontStyle::Normal);
  fonts.dynamic->AddCharacterRequest(u"y", 16, engine::FontStyle::Normal);
  fonts.dynamic->FlushCharacterRequests();
  EXPECT_EQ(again, 1);
  engine::CharacterInfo info;
  EXPECT_TRUE(fonts.engineFont->GetCharacterInfo(u'y', info)) << "the flush went on past the growth";
  // One rebuild queued 40 requests, and the running flush left them all alone.
  EXPECT_EQ(fonts.dynamic->PendingRequestCount(), 40);
  fonts.dynamic->FlushCharacterRequests();
  // Zero also shows that this flush did not rebuild the texture, as the listener would have queued
  // another 40.
  EXPECT_EQ(fonts.dynamic->PendingRequestCount(), 0);
}

TEST(dfDynamicFont, MetricsAndMeasuring) {
  engine::Player player;
  uitest::TextFixtures fonts;
  dfDynamicFont* font = fonts.dynamic;
  EXPECT_EQ(font->get_Descent(), 4);
  // A tab is its advance of 10 plus four font sizes, 4 x 16 = 64.
  EXPECT_EQ(font->MeasureText(u"\t", 16, engine::FontStyle::Normal), Vector2(10 + 64, 16));
  // The synthetic advances do not grow with the size, so only the height follows the 32.
  EXPECT_EQ(font->MeasureText(u"a b", 32, engine::FontStyle::Normal), Vector2(30, 32));
  EXPECT_TRUE(font->get_IsValid());
  EXPECT_EQ(font->get_Material()->mainTexture(), fonts.engineFont->texture());
  EXPECT_EQ(font->get_Material()->shader(), engine::Shader::Find(engine::Shader::kUnlitTextName));
}

TEST(dfDynamicFont, FindByNameLoadsOnceAndIgnoresCase) {
  engine::Player player;
  int built = 0;
  engine::Prefab::Register("Journal Font", [&built] {
    ++built;
    engine::GameObject* object = engine::GameObject::Create("Journal Font");
    object->AddComponent<dfDynamicFont>();
    return object;
  });
  // A prefab that exists but has no dfDynamicFont on it gives null, just like an unknown name.
  engine::Prefab::Register("Not A Font", [] { return engine::GameObject::Create("Not A Font"); });
  dfDynamicFont* font = dfDynamicFont::FindByName(u"Journal Font");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(dfDynamicFont::FindByName(u"journal font"), font);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(dfDynamicFont::FindByName(u"Not A Font"), nullptr);
  EXPECT_EQ(dfDynamicFont::FindByName(u"Missing"), nullptr);
  // The registered builder refers to the local `built`, so it must be taken out before the test
  // returns.
  engine::Prefab::Unregister("Journal Font");
  engine::Prefab::Unregister("Not A Font");
}

// A texture rebuild during a flush makes the text controls ask for their characters
// again: those requests wait for the next flush, and the flush walks only what it was
// given (it used to walk a list that the listeners grew, reading freed memory).
TEST(dfDynamicFontRequests, RequestsMadeWhileFlushingWaitForTheNextFlush) {
  engine::Player player;
  uitest::TextFixtures fonts;
  constexpr int kAskedAgain = 64;
  int rebuilds = 0;
  const auto token = fonts.engineFont->textureRebuilt.AddListener([&](engine::Font*) {
    ++rebuilds;
    for (int i = 0; i < kAskedAgain; ++i) fonts.dynamic->AddCharacterRequest(u"ab", 16, engine::FontStyle::Normal);
  });
  // Enough large glyphs to fill the texture, so it grows and is rebuilt.
  for (char16_t first = 0x100; first < 0x900; first += 0x40) {
    std::u16string chunk;
    for (char16_t c = first; c < first + 0x40; ++c) chunk += c;
    // 32 chunks of 64 characters make 2048 different glyphs at size 48.
    fonts.dynamic->AddCharacterRequest(chunk, 48, engine::FontStyle::Normal);
  }
  fonts.dynamic->FlushCharacterRequests();
  ASSERT_GT(rebuilds, 0);
  // How often the texture is rebuilt is left open; each rebuild must have left exactly 64 requests
  // waiting.
  EXPECT_EQ(fonts.dynamic->PendingRequestCount(), kAskedAgain * rebuilds);
  // Removed first, so that a rebuild in the next flush could not queue more and spoil the count of
  // zero.
  fonts.engineFont->textureRebuilt.RemoveListener(token);
  fonts.dynamic->FlushCharacterRequests();
  EXPECT_EQ(fonts.dynamic->PendingRequestCount(), 0);
}

}  // namespace
