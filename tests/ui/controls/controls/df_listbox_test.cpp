/*
 * Exercises a list box by setting its properties, calling its input handlers directly and
 * inspecting the vertices it renders. Lists are built by one fixture helper, which also records
 * selection and click events, so a test can compare both the final state and the events that led
 * to it. The expected numbers rest on an item height of 25 pixels: ten items make 250 pixels of
 * content, and a list 100 high can scroll by at most 150. The drawing tests read the second render
 * buffer, which holds the text, and one compares it with a simpler reference loop.
 */
#include "ui/controls/controls/df_listbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/resources.h"
#include "ui/controls/df_scrollbar.h"
#include "ui/core/df_pivot_point.h"
#include "ui/support/text_fixtures.h"
#include "ui/text/fonts/df_text_renderer.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/df_language_manager.h"

namespace {

using engine::KeyCode;
using engine::Vector2;

// The label ends in the index modulo ten, so it stays six characters long and repeats from the
// eleventh item on: index 12 gives "item 2" again. A count of zero gives an empty vector.
std::vector<std::u16string> Items(int count) {
  std::vector<std::u16string> items;
  for (int i = 0; i < count; ++i) items.push_back(u"item " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
  return items;
}

class dfListboxTest : public testing::Test {
 protected:
  // The listeners are added after the items are set, so filling the list leaves no entries in the
  // recorded events. Lists made in the same test append to the same two vectors.
  dfListbox* List(int count, float height = 100, engine::RectOffset padding = {}) {
    dfListbox* list = scene.Add<dfListbox>(10, 10, 150, height);
    list->set_Atlas(fonts.atlas);
    list->set_Font(fonts.bitmap);
    list->set_ListPadding(padding);
    list->set_Items(Items(count));
    list->SelectedIndexChanged.AddListener([this](dfControl*, int index) { selections.push_back(index); });
    list->ItemClicked.AddListener([this](dfControl*, int index) { clicks.push_back(index); });
    return list;
  }
  // A pointer event at a GUI pixel of the screen.
  template <class Args = dfMouseEventArgs>
  Args PointerAt(dfControl* source, float x, float y) {
    // The same code serves mouse and touch events, as both argument types carry buttons, a
    // position and a ray. Touch tests name the type explicitly.
    const Vector2 screen = scene.ScreenOf(x, y);
    Args args(source);
    args.Buttons = dfMouseButtons::Left;
    args.Position = screen;
    args.Ray = scene.camera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0.0f));
    return args;
  }
  void Key(dfListbox* list, KeyCode key) {
    dfKeyEventArgs args(list, static_cast<int>(key), false, false, false);
    list->OnKeyDown(&args);
  }

  // Declared before the scene and therefore destroyed after it, so the listeners that write to
  // these vectors cannot outlive them during teardown.
  std::vector<int> selections;
  std::vector<int> clicks;
  uitest::UiScene scene;
  uitest::TextFixtures fonts;
};

// The upper limit is content height minus list height, but not below zero: 10 * 25 - 100 = 150,
// while three items need 75 of the 100 pixels and cannot scroll at all.
TEST_F(dfListboxTest, ScrollingStaysWithinTheItems) {
  const struct {
    int count;
    float requested;
    float expected;
  } rows[] = {{10, 500, 150}, {10, 60, 60}, {10, -5, 0}, {3, 500, 0}, {3, 10, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.requested);
    dfListbox* list = List(row.count);
    list->set_ScrollPosition(row.requested);
    EXPECT_FLOAT_EQ(list->get_ScrollPosition(), row.expected);
  }
}

// An index past the end becomes the last one, and a negative index becomes -1, meaning no
// selection. Setting -1 a second time changes nothing and raises no event. With no selection, the
// item getter returns null while the value getter throws.
TEST_F(dfListboxTest, TheSelectedIndexIsClampedAndScrolledIntoView) {
  dfListbox* list = List(5);
  list->set_SelectedIndex(7);
  EXPECT_EQ(list->get_SelectedIndex(), 4);
  list->set_SelectedIndex(-5);
  EXPECT_EQ(list->get_SelectedIndex(), -1);
  list->set_SelectedIndex(-1);
  EXPECT_EQ(selections, (std::vector<int>{4, -1}));
  EXPECT_EQ(list->get_SelectedItem(), nullptr);
  EXPECT_THROW(list->get_SelectedValue(), std::out_of_range);

  dfListbox* longList = List(10);
  // Item 8 ends at 9 * 25 = 225, so showing it at the bottom of a list 100 high takes a scroll of
  // 125.
  longList->set_SelectedIndex(8);  // four items show: item 8 becomes the last visible one
  EXPECT_FLOAT_EQ(longList->get_ScrollPosition(), 125.0f);
  // Item 2 covers pixels 50 to 75, above the view that starts at 125. Selecting by value still
  // leaves the scroll position alone, unlike selecting by index.
  longList->set_SelectedValue(u"item 2");
  EXPECT_EQ(longList->get_SelectedIndex(), 2);
  EXPECT_FLOAT_EQ(longList->get_ScrollPosition(), 125.0f);  // no scrolling
  longList->set_ItemHeight(25);
  EXPECT_FLOAT_EQ(longList->get_ScrollPosition(), 0.0f);  // reset even when unchanged
}

// The padding of 5 above and below leaves 90 pixels, so a page is three whole items: page down
// goes from 0 to 3, page up from 5 to 2. With nothing selected, both arrows go to the first item.
// Moves past either end stay on the end item.
TEST_F(dfListboxTest, KeysMoveTheSelection) {
  const struct {
    const char* name;
    int from;
    KeyCode key;
    int expected;
  } rows[] = {
      {"down from none", -1, KeyCode::DownArrow, 0},
      {"up from none", -1, KeyCode::UpArrow, 0},
      {"up at the top", 0, KeyCode::UpArrow, 0},
      {"end", 2, KeyCode::End, 9},
      {"home", 6, KeyCode::Home, 0},
      {"page down: floor(90 / 25)", 0, KeyCode::PageDown, 3},
      {"page up", 5, KeyCode::PageUp, 2},
      {"down at the end", 9, KeyCode::DownArrow, 9},
      {"another key", 4, KeyCode::A, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfListbox* list = List(10, 100, engine::RectOffset(0, 0, 5, 5));
    list->set_SelectedIndex(row.from);
    int keyDowns = 0;
    list->KeyDown.AddListener([&](dfControl*, dfKeyEventArgs*) { ++keyDowns; });
    Key(list, row.key);
    EXPECT_EQ(list->get_SelectedIndex(), row.expected);
    EXPECT_EQ(keyDowns, 1);  // the base still raises it
  }
}

// The third item is hit at y = 75, which is 65 below the list's top and 55 below the padding; 55 /
// 25 gives index 2. The later press is 5 pixels into a padding of 10, so it raises no click.
TEST_F(dfListboxTest, ClicksSelectTheItemUnderThePointerButNotInThePadding) {
  dfListbox* list = List(10, 100, engine::RectOffset(0, 0, 10, 0));
  scene.Frame();
  dfMouseEventArgs onThird = PointerAt(list, 50, 10 + 10 + 2 * 25 + 5);
  list->OnMouseDown(&onThird);
  EXPECT_EQ(list->get_SelectedIndex(), 2);
  list->OnMouseDown(&onThird);
  EXPECT_EQ(selections, std::vector<int>{2});
  EXPECT_EQ(clicks, (std::vector<int>{2, 2}));  // clicked twice, selected once
  dfMouseEventArgs inPadding = PointerAt(list, 50, 10 + 5);
  list->OnMouseDown(&inPadding);
  EXPECT_EQ(clicks.size(), 2u);
}

// Starting from 100, a delta of 2 scrolls back by two items to 50, and -1 scrolls on to 125. A
// delta of 0.6 is less than one item and moves nothing. A delta of 9 would go to -125 and is
// clamped to 0.
TEST_F(dfListboxTest, WheelScrollsByWholeItems) {
  const struct {
    float delta;
    float expected;
  } rows[] = {{0.6f, 100}, {2.0f, 50}, {-1.0f, 125}, {9.0f, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.delta);
    dfListbox* list = List(10);
    list->set_ScrollPosition(100);
    dfMouseEventArgs wheel(list);
    wheel.WheelDelta = row.delta;
    list->OnMouseWheel(&wheel);
    EXPECT_FLOAT_EQ(list->get_ScrollPosition(), row.expected);
  }
}

// Selection has to wait for the release, because a press may still turn into a drag. The threshold
// is half an item, 12.5 pixels: 8 pixels of movement are ignored, 40 are not.
TEST_F(dfListboxTest, ATouchTapSelectsOnReleaseAndADragScrolls) {
  dfListbox* list = List(10);
  scene.Frame();
  auto down = PointerAt<dfTouchEventArgs>(list, 50, 10 + 30);
  list->OnMouseDown(&down);
  EXPECT_EQ(list->get_SelectedIndex(), -1);  // a touch selects on release
  auto up = PointerAt<dfTouchEventArgs>(list, 50, 10 + 40);
  list->OnMouseUp(&up);
  EXPECT_EQ(list->get_SelectedIndex(), 1);

  auto start = PointerAt<dfTouchEventArgs>(list, 50, 10 + 30);
  list->OnMouseDown(&start);
  auto small = PointerAt<dfTouchEventArgs>(list, 50, 10 + 38);
  small.MoveDelta = Vector2(0, 8);
  list->OnMouseMove(&small);
  EXPECT_FLOAT_EQ(list->get_ScrollPosition(), 0.0f);  // within half an item
  auto far = PointerAt<dfTouchEventArgs>(list, 50, 10 + 70);
  far.MoveDelta = Vector2(0, 32);
  list->OnMouseMove(&far);
  // The scroll grows by this event's MoveDelta of 32, not by the full 40 pixels since the press;
  // the 8 pixels below the threshold are not made up for.
  EXPECT_FLOAT_EQ(list->get_ScrollPosition(), 32.0f);
  list->OnMouseUp(&far);
  // Had the release counted as a tap, it would have hit item 4: (70 + 32) / 25 rounds down to 4.
  EXPECT_EQ(list->get_SelectedIndex(), 1);  // a drag selects nothing
}

// The selection is kept by index, not by text. Index 8 of ten items becomes 4 when five remain,
// and -1 when the list is emptied. An event is raised just when the index changes.
TEST_F(dfListboxTest, ReplacingItemsResetsTheScrollAndKeepsTheSelectionInRange) {
  const struct {
    const char* name;
    int selected;
    int newCount;
    int expected;
    std::vector<int> events;
  } rows[] = {
      {"still in range", 2, 5, 2, {}},
      {"past the new end", 8, 5, 4, {4}},
      {"emptied", 3, 0, -1, {-1}},
      {"nothing selected", -1, 2, -1, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfListbox* list = List(10);
    list->set_SelectedIndex(row.selected);
    list->set_ScrollPosition(40);
    // Drops the event raised by the initial selection, so what remains comes from replacing the
    // items.
    selections.clear();
    list->set_Items(Items(row.newCount));
    EXPECT_EQ(list->get_SelectedIndex(), row.expected);
    EXPECT_EQ(selections, row.events);
    // With nothing selected there is no item to dereference, and -1 would index outside the
    // vector.
    if (row.expected >= 0) {
      EXPECT_EQ(*list->get_SelectedItem(), Items(row.newCount)[row.expected]);
    }
  }
}

// The getters return translated text, but the list has to remember the keys: "Ja" is not a key in
// the table, so the switch back to English could not be resolved from the displayed text. The
// selection stays on index 1, and its value follows the language.
TEST_F(dfListboxTest, ItemsKeepTheirKeysAcrossLanguageSwitches) {
  auto* languages = scene.manager->gameObject()->AddComponent<dfLanguageManager>();
  languages->set_DataFile(
      std::make_shared<engine::TextAsset>("table", "KEY,EN,DE\nYES,Yes,Ja\nNO,No,Nein\n"));
  languages->LoadLanguage(dfLanguageCode::EN);
  dfListbox* list = List(0);
  list->set_IsLocalized(true);
  list->set_Items({u"YES", u"NO"});
  list->set_SelectedIndex(1);
  languages->LoadLanguage(dfLanguageCode::DE);
  EXPECT_EQ(list->get_Items(), (std::vector<std::u16string>{u"Ja", u"Nein"}));
  EXPECT_EQ(list->get_SelectedValue(), u"Nein");
  languages->LoadLanguage(dfLanguageCode::EN);
  EXPECT_EQ(list->get_Items(), (std::vector<std::u16string>{u"Yes", u"No"}));
}

TEST_F(dfListboxTest, OnlyVisibleItemsAreDrawnAndCutAtTheEdges) {
  dfListbox* list = List(10);  // 150 x 100: four items of 25
  list->set_ScrollPosition(10);  // item 0 starts 10 px above the top, item 4 shows 10 px
  dfList<dfRenderData*>* buffers = list->RenderMultiple();
  ASSERT_NE(buffers, nullptr);
  const dfRenderData& text = *(*buffers)[1];
  // "item n" is six glyphs (one a space); five items are at least partly in view.
  const int glyphQuads = text.Vertices.Count() / 4;
  // The range allows for either treatment of the space: five glyphs per item give 25 quads, six
  // give 30.
  EXPECT_GE(glyphQuads, 5 * 5);
  EXPECT_LE(glyphQuads, 5 * 6);
  const float u = list->PixelsToUnits();
  const float top = list->GetCorners()[0].y;
  float highest = -1e9f, lowest = 1e9f;
  for (const engine::Vector3& v : text.Vertices) {
    const engine::Vector3 world = text.Transform.MultiplyPoint(v);
    highest = std::max(highest, world.y);
    lowest = std::min(lowest, world.y);
  }
  // Equality at both edges shows two things: no vertex sticks out of the list, and the partly
  // visible first and last items are still drawn up to the border.
  EXPECT_NEAR(highest, top, 1e-4f);
  EXPECT_NEAR(lowest, top - 100 * u, 1e-4f);
  // The first item's quads are cut by 10 of their 20 pixels: half their texture height.
  const engine::Vector2 t0 = text.UV[0], t3 = text.UV[3];
  const engine::Vector3 q0 = text.Vertices[0], q3 = text.Vertices[3];
  // Vertices 0 and 3 are the top and bottom of one side of the quad. Of its 20 pixels, 10 are left
  // after the cut.
  EXPECT_NEAR((q0.y - q3.y) / u, 10.0f, 1e-3f);
  EXPECT_GT(std::abs(t0.y - t3.y), 0.0f);
}

// The item loop as first designed: a renderer obtained and set up for every item from the
// first, drawing the ones not wholly above the list. Vertex heights then clipped to the
// list area (texture coordinates are left out of the comparison).
std::vector<engine::Vector3> OriginalItemLoop(dfListbox& list) {
  const float u = list.PixelsToUnits();
  const Vector2 size = list.get_Size();
  const engine::RectOffset& lp = list.get_ListPadding();
  const engine::RectOffset& ip = list.get_ItemPadding();
  const engine::Vector3 pv = dfPivotPointExtensions::TransformToUpperLeft(list.get_Pivot(), size);
  const float H = static_cast<float>(list.get_ItemHeight());
  const engine::Vector3 origin(static_cast<float>(ip.left + lp.left) + pv.x, pv.y - static_cast<float>(ip.top + lp.top), 0);
  // Heights run downwards from the pivot-based top in world units, so adding the scroll position
  // lifts the first item. Later items are one item height lower each time.
  float y = origin.y * u + u * list.get_ScrollPosition();
  const float top = u * pv.y;
  const float bottom = top - u * size.y;
  dfRenderData out;
  for (const std::u16string& item : list.get_Items()) {
    dfTextRenderer::Scoped renderer(list.get_Font()->ObtainRenderer());
    renderer->set_WordWrap(false);
    renderer->set_MaxSize(Vector2(size.x - static_cast<float>(ip.horizontal() + lp.horizontal()), H - static_cast<float>(ip.vertical())));
    renderer->set_PixelRatio(u);
    renderer->set_TextScale(list.get_ItemTextScale());
    renderer->set_Origin(engine::Vector3(origin.x * u, y, 0));
    renderer->set_LabelFlag(false);
    renderer->set_TextAlignment(list.get_ItemAlignment());
    renderer->set_ProcessMarkup(true);
    renderer->set_DefaultColor(list.get_ItemTextColor());
    renderer->set_DisabledLook(false);
    renderer->set_Opacity(list.CalculateOpacity());
    renderer->set_Shadow(false);
    const float next = y - u * H;
    // An item is skipped while its lower edge is above the list. With the caller's paddings of 6
    // and 2 and a scroll of 37, item 0 spans 29 to 4 pixels above the top and is skipped; item 1
    // ends 21 below it and is drawn.
    if (next <= top) renderer->Render(item, out);
    // Tested after rendering, so the item that crosses the bottom edge is still drawn before the
    // loop stops.
    if (next < bottom) break;
    y = next;
  }
  const float T = u * (pv.y - static_cast<float>(lp.top));
  const float B = T - u * (size.y - static_cast<float>(lp.vertical()));
  std::vector<engine::Vector3> vertices(out.Vertices.begin(), out.Vertices.end());
  // Clamping flattens what lies outside the list padding but removes no vertices, so the result
  // can be compared with the list's buffer index by index.
  for (engine::Vector3& v : vertices) v.y = std::min(T, std::max(B, v.y));
  return vertices;
}

TEST_F(dfListboxTest, SkippingItemsAboveTheListDrawsWhatTheOriginalLoopDrew) {
  // The positions cover the start, the middle of an item, a fractional offset, and 400, where 16
  // items are already scrolled past.
  const float scrolls[] = {0, 37, 62.5f, 400};
  for (float scroll : scrolls) {
    SCOPED_TRACE(scroll);
    dfListbox* list = List(30, 120, engine::RectOffset(4, 4, 6, 6));
    list->set_ItemPadding(engine::RectOffset(3, 3, 2, 2));
    list->set_ScrollPosition(scroll);
    dfList<dfRenderData*>* buffers = list->RenderMultiple();
    ASSERT_NE(buffers, nullptr);
    const dfRenderData& text = *(*buffers)[1];
    const std::vector<engine::Vector3> expected = OriginalItemLoop(*list);
    ASSERT_EQ(text.Vertices.Count(), static_cast<int>(expected.size()));
    // An empty result would let the comparison below pass without checking anything.
    ASSERT_GT(expected.size(), 0u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(text.Vertices[static_cast<int>(i)].x, expected[i].x, 1e-6f) << i;
      EXPECT_NEAR(text.Vertices[static_cast<int>(i)].y, expected[i].y, 1e-6f) << i;
    }
  }
}

// The bar gets the full content height of 250 as its maximum and the list height of 100 as its
// scroll size. The list's changes are checked after a frame, while setting the bar's value has to
// move the list at once.
TEST_F(dfListboxTest, AScrollbarFollowsTheListAndMovesIt) {
  dfListbox* list = List(10);
  dfScrollbar* bar = scene.Add<dfScrollbar>(170, 10, 20, 100);
  list->set_Scrollbar(bar);
  list->set_ScrollPosition(50);
  scene.Frame();
  EXPECT_FLOAT_EQ(bar->get_MaxValue(), 250.0f);
  EXPECT_FLOAT_EQ(bar->get_ScrollSize(), 100.0f);
  EXPECT_FLOAT_EQ(bar->get_Value(), 50.0f);
  bar->set_Value(75);
  EXPECT_FLOAT_EQ(list->get_ScrollPosition(), 75.0f);
}

}  // namespace
