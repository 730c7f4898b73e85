// The journal screen's atlas: the book and its paper pages, event cards and item slots,
// the status bars, ration and option buttons, the characters' portraits and props as
// flat silhouettes, an icon per item of assets/items, the pause panel and its slider,
// and the shelter's background.
//
// [SECTION] palette and helpers
// [SECTION] book and pages
// [SECTION] cards, slots and status
// [SECTION] buttons and the pause panel
// [SECTION] characters and props
// [SECTION] item icons
// [SECTION] background
#include <cmath>
#include <string>
#include <vector>

#include "tools/ui_art/atlas_registry.h"
#include "tools/ui_art/pen.h"

namespace ui_art {
namespace {

// [SECTION] palette and helpers

const Colour kInk = Hex(0x2b2118);
const Colour kPaper = Hex(0xf1e6cc);
const Colour kPaperEdge = Hex(0xd9c7a0);
const Colour kLeather = Hex(0x5a3423);
const Colour kLeatherDark = Hex(0x3a1f14);
const Colour kBrass = Hex(0xc9a050);
const Colour kShadow = Hex(0x000000, 0.45f);
const Colour kWater = Hex(0x3f8fd2);
const Colour kSoup = Hex(0xc8552e);
const Colour kGreen = Hex(0x5e8c3a);
const Colour kRed = Hex(0xa8322a);
const Colour kSteel = Hex(0x7d8790);
const Colour kWood = Hex(0x8a5a33);

// A dashed line of stitches along a rounded rectangle's sides.
void Stitches(const Pen& p, RectF r, float length, float gap, float width, Colour colour) {
  const float step = length + gap;
  for (float x = r.x + gap; x + length <= r.x + r.width - gap; x += step) {
    p.Fill(p.Stroke({x, r.y}, {x + length, r.y}, width), colour);
    p.Fill(p.Stroke({x, r.y + r.height}, {x + length, r.y + r.height}, width), colour);
  }
  for (float y = r.y + gap; y + length <= r.y + r.height - gap; y += step) {
    p.Fill(p.Stroke({r.x, y}, {r.x, y + length}, width), colour);
    p.Fill(p.Stroke({r.x + r.width, y}, {r.x + r.width, y + length}, width), colour);
  }
}

// [SECTION] book and pages

void DrawBook(AtlasBuilder& atlas) {
  {
    // The cover around both pages; stretched in the middle.
    Pen p{atlas.Add("book_cover", 192, 192, {56, 56, 56, 56})};
    const Mask cover = p.Box(p.Whole(6), 22);
    p.c.Shadow(cover, 0, 4, 4, Hex(0x000000, 0.6f));
    p.Fill(cover, Radial(Shade(kLeather, 0.08f), kLeatherDark, {96, 96}, 150));
    p.c.Grain(cover, 11, 0.10f);
    p.Fill(p.Outline(p.Whole(16), 14, 2.0f), kBrass, 0.8f);
    Stitches(p, p.Whole(26), 7, 5, 1.6f, Hex(0xd8b98a, 0.7f));
    // Brass corner guards.
    for (const Point corner : {Point{6, 6}, Point{186, 6}, Point{6, 186}, Point{186, 186}}) {
      const float sx = corner.x < 96 ? 1.0f : -1.0f;
      const float sy = corner.y < 96 ? 1.0f : -1.0f;
      const Mask guard = p.Poly({{corner.x, corner.y}, {corner.x + sx * 34, corner.y}, {corner.x, corner.y + sy * 34}});
      p.Fill(guard, Linear(Shade(kBrass, 0.3f), Shade(kBrass, -0.3f), corner, {corner.x + sx * 30, corner.y + sy * 30}));
    }
  }
  for (const bool left : {true, false}) {
    // A page: warm paper with grain, its outer edge darker, its inner edge shaded by the spine.
    Pen p{atlas.Add(left ? "paper_page_left" : "paper_page_right", 160, 224, {28, 28, 28, 28})};
    const RectF r = p.Whole(2);
    const Mask page = p.Box(r, 6);
    p.Fill(page, kPaper);
    p.c.Grain(page, left ? 21u : 22u, 0.06f);
    const float spine = left ? r.x + r.width : r.x;
    const float outer = left ? r.x : r.x + r.width;
    p.Fill(page, Linear(Hex(0x7a5a30, 0.35f), Hex(0x7a5a30, 0.0f), {spine, 0}, {spine + (left ? -24.0f : 24.0f), 0}));
    p.Fill(page, Linear(Hex(0xa58a5a, 0.25f), Hex(0xa58a5a, 0.0f), {outer, 0}, {outer + (left ? 10.0f : -10.0f), 0}));
    p.Fill(p.Outline(r, 6, 1.0f), kPaperEdge);
  }
  {
    // The spine's fold between the pages.
    Pen p{atlas.Add("book_spine", 48, 128, {0, 24, 0, 24})};
    p.Fill(p.Box(p.Whole(), 0), Linear(Hex(0x000000, 0.0f), Hex(0x000000, 0.0f), {0, 0}, {48, 0}));
    p.Fill(p.Box({8, 0, 32, 128}, 0), Linear(Hex(0x3a2a18, 0.0f), Hex(0x3a2a18, 0.55f), {8, 0}, {24, 0}));
    p.Fill(p.Box({24, 0, 16, 128}, 0), Linear(Hex(0x3a2a18, 0.55f), Hex(0x3a2a18, 0.0f), {24, 0}, {40, 0}));
  }
  {
    // The ribbon that marks the day's page.
    Pen p{atlas.Add("bookmark", 36, 120)};
    const Mask ribbon = p.Poly({{4, 0}, {32, 0}, {32, 116}, {18, 100}, {4, 116}});
    p.Raised(ribbon, Linear(Hex(0xb23a30), Hex(0x7c2019), {4, 0}, {32, 0}));
    p.Fill(p.Stroke({10, 0}, {10, 104}, 1.5f), Hex(0xffffff, 0.18f));
  }
  {
    // The turned-up corner a page drag starts from.
    Pen p{atlas.Add("page_corner", 56, 56)};
    const Mask fold = p.Poly({{56, 0}, {56, 56}, {0, 56}});
    p.c.Shadow(fold, -2, -2, 3, Hex(0x000000, 0.35f));
    p.Fill(fold, Linear(Shade(kPaper, -0.12f), kPaper, {28, 28}, {56, 56}));
    p.Fill(p.Stroke({56, 0}, {0, 56}, 1.2f), kPaperEdge);
  }
  {
    // Ink flourishes under titles and between entries.
    Pen p{atlas.Add("divider", 256, 24)};
    Mask line = p.Stroke({24, 12}, {232, 12}, 1.6f);
    line.Add(p.Oval(128, 12, 6, 6)).Add(p.Stroke({108, 6}, {148, 18}, 1.2f)).Add(p.Stroke({108, 18}, {148, 6}, 1.2f));
    p.Fill(line, kInk, 0.75f);
  }
  {
    // Marks where a touch landed.
    Pen p{atlas.Add("pointer_marker", 48, 48)};
    p.Fill(p.Disc(24, 24, 20).Subtract(p.Disc(24, 24, 16)), kRed, 0.9f);
    p.Fill(p.Disc(24, 24, 5), kRed, 0.9f);
  }
}

// [SECTION] cards, slots and status

void DrawCards(AtlasBuilder& atlas) {
  {
    // An event card: a pinned note with a printed frame.
    Pen p{atlas.Add("event_card", 160, 200, {32, 32, 32, 32})};
    const RectF r = p.Whole(6);
    const Mask card = p.Box(r, 10);
    p.c.Shadow(card, 2, 3, 3, kShadow);
    p.Fill(card, p.Vertical(Hex(0xfbf5e4), Hex(0xeadcb8)));
    p.c.Grain(card, 31, 0.05f);
    p.Fill(p.Outline(r.Inset(8), 6, 1.5f), Hex(0x8a6d45, 0.8f));
    p.Fill(p.Outline(r.Inset(12), 4, 0.8f), Hex(0x8a6d45, 0.5f));
  }
  {
    // The strip of tape that holds a card to the page.
    Pen p{atlas.Add("card_tape", 72, 28)};
    const Mask tape = p.Poly({{4, 4}, {70, 0}, {68, 24}, {2, 28}});
    p.Fill(tape, Hex(0xe9e2c0, 0.75f));
    p.c.Grain(tape, 32, 0.08f);
  }
  {
    // A journal entry's snapshot: a white-bordered print, slightly faded, whose picture
    // (an item icon) is laid on it; stretched only in its border.
    Pen p{atlas.Add("entry_card", 120, 140, {16, 16, 16, 30})};
    const RectF r = p.Whole(5);
    const Mask print = p.Box(r, 3);
    p.c.Shadow(print, 2, 3, 3, kShadow);
    p.Fill(print, p.Vertical(Hex(0xfbf8f0), Hex(0xeee6d2)));
    const Mask picture = p.Box({r.x + 10, r.y + 10, r.width - 20, r.height - 34}, 1);
    p.Fill(picture, Radial(Hex(0xd8c9a4), Hex(0xa8936a), {60, 60}, 70));
    p.c.Grain(picture, 33, 0.10f);
    p.Fill(p.Outline({r.x + 10, r.y + 10, r.width - 20, r.height - 34}, 1, 1.0f), Hex(0x6a5438, 0.5f));
  }
  for (const bool selected : {false, true}) {
    // An item slot on a card: a recessed round-cornered well.
    Pen p{atlas.Add(selected ? "item_slot_selected" : "item_slot", 80, 80, {20, 20, 20, 20})};
    const RectF r = p.Whole(4);
    p.Fill(p.Box(r, 14), Hex(0x6b5536, 0.22f));
    p.Fill(p.Box(r, 14).Subtract(p.Box({r.x + 2, r.y + 3, r.width - 2, r.height - 3}, 13)), Hex(0x3e2f1c, 0.4f));
    p.Fill(p.Outline(r, 14, selected ? 3.0f : 1.2f), selected ? kGreen : Hex(0x8a6d45, 0.7f));
  }
  {
    // The status panel behind the two bars.
    Pen p{atlas.Add("status_panel", 96, 64, {20, 20, 20, 20})};
    const Mask panel = p.Box(p.Whole(3), 14);
    p.Fill(panel, p.Vertical(Hex(0x2a2420, 0.85f), Hex(0x15110e, 0.85f)));
    p.Fill(p.Outline(p.Whole(4), 13, 1.2f), Hex(0xc9a050, 0.6f));
  }
  {
    // One segment of the water bar: a drop.
    Pen p{atlas.Add("status_water", 32, 40)};
    Mask drop = p.Disc(16, 26, 11);
    drop.Add(p.Poly({{16, 2}, {26.5f, 22}, {5.5f, 22}}));
    p.Raised(drop, Linear(Shade(kWater, 0.35f), Shade(kWater, -0.25f), {8, 6}, {24, 36}), 1);
    p.Fill(p.Oval(12, 25, 3, 5), Hex(0xffffff, 0.45f));
  }
  {
    // One segment of the food bar: a can of soup.
    Pen p{atlas.Add("status_soup", 32, 40)};
    const Mask can = p.Box({5, 6, 22, 30}, 3);
    p.Raised(can, Linear(Shade(kSteel, 0.3f), Shade(kSteel, -0.3f), {5, 0}, {27, 0}), 1);
    p.Fill(p.Box({5, 13, 22, 15}, 1), kSoup);
    p.Fill(p.Box({8, 17, 16, 6}, 2), Hex(0xf4e3c1));
    p.Fill(p.Oval(16, 7, 11, 2.5f), Shade(kSteel, 0.45f));
  }
  {
    // The hint line's backing.
    Pen p{atlas.Add("hint_strip", 64, 32, {16, 12, 16, 12})};
    p.Fill(p.Box(p.Whole(2), 12), Hex(0x1d1712, 0.7f));
  }
}

// [SECTION] buttons and the pause panel

void DrawButton(AtlasBuilder& atlas, const std::string& name, Colour base, float press, float alpha) {
  Pen p{atlas.Add(name, 64, 48, {20, 18, 20, 18})};
  const RectF r = p.Whole(3);
  const RectF face{r.x, r.y + press, r.width, r.height - 3};
  const Mask body = p.Box({r.x, r.y + 3, r.width, r.height - 3}, 10);
  p.c.Shadow(body, 0, 1, 2, Hex(0x000000, 0.35f * alpha));
  p.Fill(body, Shade(base, -0.35f), alpha);
  const Mask top = p.Box(face, 10);
  p.c.Fill(top, Linear(Shade(base, 0.18f), Shade(base, -0.08f), {0, face.y}, {0, face.y + face.height}), alpha);
  p.Fill(p.Outline(face.Inset(1.5f), 9, 1.0f), Hex(0xffffff, 0.18f * alpha));
}

void DrawButtons(AtlasBuilder& atlas) {
  // Ration buttons: give (normal, pressed), and spent.
  DrawButton(atlas, "button_ration", Hex(0x6c8d4a), 0, 1.0f);
  DrawButton(atlas, "button_ration_pressed", Hex(0x55733a), 3, 1.0f);
  DrawButton(atlas, "button_ration_disabled", Hex(0x7a7468), 3, 0.7f);
  // Option buttons of the event's choices.
  DrawButton(atlas, "button_option", Hex(0x8a6a3e), 0, 1.0f);
  DrawButton(atlas, "button_option_pressed", Hex(0x6e532f), 3, 1.0f);
  // The pause menu's buttons.
  DrawButton(atlas, "button_menu", Hex(0x48505a), 0, 1.0f);
  DrawButton(atlas, "button_menu_pressed", Hex(0x363c44), 3, 1.0f);
  {
    // Choice marks: a tick and a cross drawn with a pen.
    Pen p{atlas.Add("choice_yes", 48, 48)};
    Mask tick = p.Stroke({10, 26}, {20, 36}, 6);
    tick.Add(p.Stroke({20, 36}, {38, 12}, 6));
    p.Raised(tick, Solid(kGreen), 1);
  }
  {
    Pen p{atlas.Add("choice_no", 48, 48)};
    Mask cross = p.Stroke({12, 12}, {36, 36}, 6);
    cross.Add(p.Stroke({36, 12}, {12, 36}, 6));
    p.Raised(cross, Solid(kRed), 1);
  }
  {
    // The pause button in the screen's corner.
    Pen p{atlas.Add("icon_pause", 56, 56)};
    const Mask disc = p.Disc(28, 28, 24);
    p.Raised(disc, p.Vertical(Hex(0x3d444c, 0.9f), Hex(0x22272c, 0.9f)));
    Mask bars = p.Box({19, 17, 7, 22}, 2);
    bars.Add(p.Box({30, 17, 7, 22}, 2));
    p.Fill(bars, Hex(0xf2ead8));
  }
  {
    // The pause panel: a dark board with a brass rim.
    Pen p{atlas.Add("pause_panel", 160, 160, {44, 44, 44, 44})};
    const RectF r = p.Whole(8);
    const Mask board = p.Box(r, 20);
    p.c.Shadow(board, 0, 5, 5, Hex(0x000000, 0.6f));
    p.Fill(board, p.Vertical(Hex(0x33383e), Hex(0x1f2327)));
    p.c.Grain(board, 41, 0.05f);
    p.Fill(p.Outline(r.Inset(6), 15, 2.0f), kBrass, 0.85f);
  }
  {
    // Slider track and thumb (the sound volumes on the pause panel).
    Pen p{atlas.Add("slider_track", 64, 16, {8, 6, 8, 6})};
    p.Fill(p.Box(p.Whole(2), 6), Hex(0x0d0f11, 0.8f));
    p.Fill(p.Box({2, 9, 60, 3}, 1.5f), Hex(0xffffff, 0.08f));
  }
  {
    Pen p{atlas.Add("slider_fill", 64, 16, {8, 6, 8, 6})};
    p.Fill(p.Box(p.Whole(3), 5), p.Vertical(Shade(kBrass, 0.2f), Shade(kBrass, -0.2f)));
  }
  {
    Pen p{atlas.Add("slider_thumb", 36, 36)};
    const Mask knob = p.Disc(18, 18, 14);
    p.Raised(knob, Radial(Hex(0xf6e7bf), Shade(kBrass, -0.2f), {14, 13}, 18));
    p.Fill(p.Disc(18, 18, 14).Subtract(p.Disc(18, 18, 12.5f)), Shade(kBrass, -0.45f));
  }
  {
    // A plain white square for flat quads (dimming, lines) drawn from the same texture.
    Pen p{atlas.Add("white", 8, 8, {2, 2, 2, 2})};
    p.Fill(p.Box(p.Whole(), 0), Hex(0xffffff));
  }
  {
    // The side panel's tab.
    Pen p{atlas.Add("side_panel", 64, 96, {24, 24, 24, 24})};
    const Mask panel = p.Box(p.Whole(4), 16);
    p.c.Shadow(panel, 2, 3, 3, kShadow);
    p.Fill(panel, p.Vertical(Hex(0xefe2c2), Hex(0xdcc9a0)));
    p.Fill(p.Outline(p.Whole(8), 12, 1.2f), Hex(0x8a6d45, 0.7f));
  }
}

// [SECTION] characters and props

// A character as the portraits show them: shoulders, neck, head and what sets them apart.
struct Figure {
  const char* name;
  Colour shirt;
  Colour skin;
  Colour hair;
  float headScale;  // children are smaller
  int style;        // 0 short hair, 1 long hair and bun, 2 ponytail, 3 cap
};

const Figure kFigures[] = {
    {"ted", Hex(0x4f6f8f), Hex(0xe0b48f), Hex(0x4a3222), 1.0f, 0},
    {"dolores", Hex(0x8f4f6a), Hex(0xd9a784), Hex(0x6b4a2e), 0.97f, 1},
    {"mary_jane", Hex(0x6b8f4f), Hex(0xe6bd98), Hex(0xb8742f), 0.9f, 2},
    {"timmy", Hex(0xc4873a), Hex(0xe8c2a0), Hex(0x3d2a1c), 0.86f, 3},
};

void DrawFigure(const Pen& p, const Figure& f, float cx, float baseY, float scale, bool silhouette, Colour flat) {
  auto pick = [&](Colour c) { return silhouette ? flat : c; };
  const float s = scale * f.headScale;
  const float headY = baseY - 86 * scale;
  Mask body = p.Box({cx - 46 * s, baseY - 40 * scale, 92 * s, 60 * scale}, 26 * s);
  p.Fill(body, pick(f.shirt));
  p.Fill(p.Box({cx - 9 * s, headY + 22 * s, 18 * s, 26 * s}, 6 * s), pick(Shade(f.skin, -0.1f)));
  // Hair behind the head.
  if (f.style == 1) p.Fill(p.Oval(cx, headY - 2 * s, 30 * s, 33 * s).Add(p.Disc(cx, headY - 34 * s, 12 * s)), pick(f.hair));
  if (f.style == 2) p.Fill(p.Poly({{cx + 18 * s, headY - 10 * s}, {cx + 40 * s, headY + 30 * s}, {cx + 22 * s, headY + 34 * s}}), pick(f.hair));
  p.Fill(p.Oval(cx, headY, 25 * s, 29 * s), pick(f.skin));
  // Hair on top.
  if (f.style == 0) p.Fill(p.Oval(cx, headY - 16 * s, 26 * s, 16 * s).Subtract(p.Oval(cx, headY - 2 * s, 24 * s, 15 * s)), pick(f.hair));
  if (f.style == 1 || f.style == 2) {
    p.Fill(p.Oval(cx, headY - 14 * s, 27 * s, 18 * s).Subtract(p.Oval(cx + 6 * s, headY + 2 * s, 24 * s, 16 * s)), pick(f.hair));
  }
  if (f.style == 3) {
    p.Fill(p.Oval(cx, headY - 14 * s, 27 * s, 17 * s).Subtract(p.Box({cx - 40 * s, headY - 10 * s, 80 * s, 40 * s}, 0)), pick(Hex(0xb03a2e)));
    p.Fill(p.Box({cx - 4 * s, headY - 14 * s, 40 * s, 6 * s}, 3 * s), pick(Hex(0x8f2b22)));
  }
  if (!silhouette) {
    p.Fill(p.Disc(cx - 9 * s, headY + 2 * s, 2.6f * s).Add(p.Disc(cx + 9 * s, headY + 2 * s, 2.6f * s)), kInk);
    p.Fill(p.Stroke({cx - 7 * s, headY + 14 * s}, {cx + 7 * s, headY + 14 * s}, 2.0f * s), Shade(f.skin, -0.35f));
    if (f.style == 0) p.Fill(p.Box({cx - 10 * s, headY + 8 * s, 20 * s, 4 * s}, 2 * s), f.hair);  // moustache
  }
}

void DrawCharacters(AtlasBuilder& atlas) {
  for (const Figure& f : kFigures) {
    // A portrait in an oval frame, and a framed "gone" variant in sepia.
    for (const bool gone : {false, true}) {
      Pen p{atlas.Add(std::string("portrait_") + f.name + (gone ? "_gone" : ""), 112, 136)};
      const Mask frame = p.Oval(56, 68, 52, 64);
      p.c.Shadow(frame, 1, 3, 3, kShadow);
      p.Fill(frame, Linear(Shade(kWood, 0.2f), Shade(kWood, -0.3f), {0, 0}, {112, 136}));
      const Mask inside = p.Oval(56, 68, 44, 56);
      p.Fill(inside, gone ? p.Vertical(Hex(0x9c9078), Hex(0x7d725c)) : p.Vertical(Hex(0xd6e2e6), Hex(0xaebfc6)));
      Canvas figure(112, 136);
      Pen fp{figure};
      DrawFigure(fp, f, 56, 128, 1.0f, gone, Hex(0x4e4536));
      p.c.Composite(figure, inside);
      p.Fill(p.Oval(56, 68, 44, 56).Subtract(p.Oval(56, 68, 42, 54)), Hex(0x000000, 0.25f));
    }
    // The character standing in the shelter, as a flat silhouette.
    Pen p{atlas.Add(std::string("figure_") + f.name, 96, 160)};
    DrawFigure(p, f, 48, 150, 0.9f, true, Shade(f.shirt, -0.55f));
    p.Fill(p.Box({48 - 30 * f.headScale, 138, 60 * f.headScale, 22}, 8), Shade(f.shirt, -0.55f));
  }
  // Props that a character wears or holds, as flat silhouettes over the portrait.
  const Colour prop = Hex(0x2f2a24);
  {
    Pen p{atlas.Add("prop_gas_mask", 64, 56)};
    Mask m = p.Oval(32, 26, 24, 20);
    m.Add(p.Disc(32, 44, 10));
    p.Fill(m, prop);
    p.Fill(p.Disc(22, 22, 7).Add(p.Disc(42, 22, 7)), Hex(0x8fb3c0));
    p.Fill(p.Disc(32, 44, 5), Hex(0x58524a));
  }
  {
    Pen p{atlas.Add("prop_bandage", 64, 32)};
    Mask b = p.Box({2, 8, 60, 16}, 6);
    p.Fill(b, Hex(0xf4efe6));
    p.Fill(p.Stroke({20, 8}, {20, 24}, 1.2f).Add(p.Stroke({44, 8}, {44, 24}, 1.2f)), Hex(0xc9bfb0));
    p.Fill(p.Box({28, 10, 8, 12}, 2), Hex(0xb04a3a, 0.7f));
  }
  {
    Pen p{atlas.Add("prop_hat", 72, 40)};
    p.Fill(p.Oval(36, 32, 34, 7).Add(p.Box({14, 6, 44, 28}, 10)), prop);
    p.Fill(p.Box({14, 24, 44, 5}, 0), kRed);
  }
  {
    Pen p{atlas.Add("prop_sick", 48, 48)};
    // Sweat drops and a pale green wash, drawn over the face.
    p.Fill(p.Oval(24, 24, 22, 22), Hex(0x8fbf6a, 0.35f));
    p.Fill(p.Disc(36, 14, 4).Add(p.Poly({{36, 6}, {39.5f, 13}, {32.5f, 13}})), kWater);
  }
  {
    Pen p{atlas.Add("prop_tired", 48, 24)};
    p.Fill(p.Oval(12, 12, 9, 4).Add(p.Oval(36, 12, 9, 4)), Hex(0x5a4a6a, 0.55f));
  }
  {
    Pen p{atlas.Add("prop_cast", 40, 64)};
    p.Fill(p.Box({6, 2, 28, 60}, 10), Hex(0xf2f0ea));
    p.Fill(p.Stroke({12, 20}, {28, 24}, 1.5f).Add(p.Stroke({12, 36}, {28, 40}, 1.5f)), Hex(0x4060a0, 0.6f));
  }
}

// [SECTION] item icons

void DrawItems(AtlasBuilder& atlas) {
  auto icon = [&](const char* id) { return Pen{atlas.Add(std::string("item_") + id, 64, 64)}; };
  {
    Pen p = icon("axe");
    p.Raised(p.Stroke({18, 56}, {44, 10}, 6), Solid(kWood));
    p.Raised(p.Poly({{36, 6}, {56, 14}, {52, 32}, {40, 22}}), Linear(Shade(kSteel, 0.4f), Shade(kSteel, -0.2f), {40, 6}, {56, 30}));
  }
  {
    Pen p = icon("backpack");
    p.Raised(p.Box({12, 14, 40, 44}, 12), Solid(Hex(0x6b7a3a)));
    p.Fill(p.Outline({22, 4, 20, 20}, 8, 4).Subtract(p.Box({0, 14, 64, 50}, 0)), Hex(0x4b5528));
    p.Fill(p.Box({18, 34, 28, 18}, 6), Hex(0x56632c));
    p.Fill(p.Box({29, 30, 6, 8}, 2), kBrass);
  }
  {
    Pen p = icon("bug_spray");
    p.Raised(p.Box({20, 18, 24, 42}, 5), Linear(Hex(0xe2c23a), Hex(0xa88a1c), {20, 0}, {44, 0}));
    p.Fill(p.Box({26, 8, 12, 12}, 3), Hex(0x444444));
    p.Fill(p.Box({20, 30, 24, 16}, 0), kGreen);
    p.Fill(p.Disc(50, 10, 2).Add(p.Disc(55, 6, 1.5f)).Add(p.Disc(54, 14, 1.5f)), Hex(0xbfd8e0));
  }
  {
    Pen p = icon("cards");
    for (int i = 0; i < 3; ++i) {
      const float dx = 8.0f + 8 * i;
      const Mask card = p.Poly({{dx, 14 + 2.0f * i}, {dx + 26, 10 + 2.0f * i}, {dx + 32, 52 - 2.0f * i}, {dx + 6, 56 - 2.0f * i}});
      p.Raised(card, Solid(Hex(0xfaf6ee)), 1);
    }
    p.Fill(p.Disc(41, 30, 5).Add(p.Poly({{36, 32}, {46, 32}, {41, 40}})), kRed);
  }
  {
    Pen p = icon("flashlight");
    p.Raised(p.Poly({{8, 40}, {36, 20}, {44, 30}, {16, 50}}), Linear(Hex(0x4a4f55), Hex(0x2a2d31), {8, 40}, {44, 30}));
    p.Raised(p.Poly({{34, 16}, {44, 10}, {54, 28}, {46, 34}}), Solid(kSteel));
    p.Fill(p.Poly({{46, 12}, {62, 2}, {62, 30}, {52, 30}}), Hex(0xfff3b0, 0.5f));
  }
  {
    Pen p = icon("gas_mask");
    p.Raised(p.Oval(32, 28, 22, 20), Solid(Hex(0x3c4a3a)));
    p.Fill(p.Disc(23, 25, 7).Add(p.Disc(41, 25, 7)), Hex(0x9fc3cf));
    p.Raised(p.Disc(32, 46, 11), Solid(Hex(0x2a2f28)));
    p.Fill(p.Disc(32, 46, 6), Hex(0x59605a));
  }
  {
    Pen p = icon("map");
    const Mask sheet = p.Poly({{6, 14}, {22, 8}, {42, 14}, {58, 8}, {58, 50}, {42, 56}, {22, 50}, {6, 56}});
    p.Raised(sheet, Solid(Hex(0xe8d9a8)));
    p.Fill(p.Poly({{22, 8}, {42, 14}, {42, 56}, {22, 50}}), Hex(0xd4c28e));
    p.Fill(p.Stroke({12, 40}, {26, 28}, 1.6f).Add(p.Stroke({26, 28}, {40, 34}, 1.6f)), kRed);
    p.Fill(p.Stroke({44, 20}, {52, 28}, 2.2f).Add(p.Stroke({52, 20}, {44, 28}, 2.2f)), kRed);
  }
  {
    Pen p = icon("medkit");
    p.Raised(p.Box({8, 16, 48, 38}, 8), Solid(Hex(0xeeeeea)));
    p.Fill(p.Outline({24, 8, 16, 14}, 4, 3).Subtract(p.Box({0, 16, 64, 48}, 0)), Hex(0x9a9a96));
    p.Fill(p.Box({28, 22, 8, 26}, 1).Add(p.Box({19, 31, 26, 8}, 1)), kRed);
  }
  {
    Pen p = icon("padlock");
    p.Fill(p.Outline({20, 6, 24, 34}, 12, 5).Subtract(p.Box({0, 28, 64, 40}, 0)), kSteel);
    p.Raised(p.Box({12, 26, 40, 32}, 6), Linear(Shade(kBrass, 0.25f), Shade(kBrass, -0.3f), {0, 26}, {0, 58}));
    p.Fill(p.Disc(32, 38, 4).Add(p.Box({30, 38, 4, 10}, 1)), kInk);
  }
  {
    Pen p = icon("radio");
    p.Fill(p.Stroke({14, 22}, {48, 4}, 2.5f), Hex(0x333333));
    p.Raised(p.Box({6, 20, 52, 36}, 6), Solid(Hex(0x7a4e2e)));
    p.Fill(p.Disc(22, 38, 10), Hex(0x3a2a1e));
    for (int i = 0; i < 3; ++i) p.Fill(p.Stroke({15, 33.0f + 5 * i}, {29, 33.0f + 5 * i}, 1.2f), Hex(0x8a6a4e));
    p.Fill(p.Box({38, 28, 14, 6}, 2), Hex(0xe8d8a0));
    p.Fill(p.Disc(45, 45, 5), kBrass);
  }
  {
    Pen p = icon("rifle");
    p.Raised(p.Poly({{2, 44}, {20, 38}, {24, 46}, {8, 54}}), Solid(kWood));
    p.Raised(p.Poly({{18, 36}, {62, 16}, {62, 22}, {24, 44}}), Solid(Hex(0x3a3d40)));
    p.Fill(p.Poly({{20, 38}, {40, 30}, {42, 36}, {24, 44}}), kWood);
    p.Fill(p.Stroke({30, 42}, {32, 48}, 2.5f), Hex(0x3a3d40));
  }
  {
    Pen p = icon("soup");
    p.Raised(p.Box({14, 10, 36, 48}, 5), Linear(Shade(kSteel, 0.35f), Shade(kSteel, -0.3f), {14, 0}, {50, 0}));
    p.Fill(p.Box({14, 22, 36, 24}, 1), kSoup);
    p.Fill(p.Box({19, 27, 26, 10}, 3), Hex(0xf4e3c1));
    p.Fill(p.Oval(32, 11, 18, 3.5f), Shade(kSteel, 0.5f));
  }
  {
    Pen p = icon("water");
    p.Raised(p.Box({18, 16, 28, 44}, 8), Linear(Hex(0x9fd0f0, 0.95f), Hex(0x4a90c8, 0.95f), {18, 0}, {46, 0}));
    p.Fill(p.Box({24, 6, 16, 12}, 3), Hex(0x2f6fa8));
    p.Fill(p.Box({18, 34, 28, 12}, 0), Hex(0xffffff, 0.55f));
    p.Fill(p.Box({22, 20, 4, 34}, 2), Hex(0xffffff, 0.35f));
  }
  // The characters are items too: their icon is their portrait's figure.
  for (const Figure& f : kFigures) {
    Pen p = icon(f.name);
    const Mask disc = p.Disc(32, 32, 29);
    p.Raised(disc, Solid(Hex(0xd6e2e6)));
    Canvas figure(64, 64);
    Pen fp{figure};
    DrawFigure(fp, f, 32, 62, 0.52f, false, {});
    p.c.Composite(figure, disc);
    p.Fill(p.Disc(32, 32, 29).Subtract(p.Disc(32, 32, 27)), Shade(kWood, -0.1f));
  }
}

// [SECTION] background

void DrawBackground(AtlasBuilder& atlas) {
  // The shelter's room behind the book: a concrete wall with a lamp's pool of light, a
  // shelf of tins, pipes and a floor; drawn small and stretched to the screen.
  Pen p{atlas.Add("shelter_background", 480, 270)};
  p.Fill(p.Box(p.Whole(), 0), p.Vertical(Hex(0x4a4a46), Hex(0x2e2d2a)));
  p.c.Grain(p.c.Full(), 51, 0.10f);
  // Concrete blocks.
  for (int row = 0; row < 8; ++row) {
    const float y = 24.0f * row;
    p.Fill(p.Stroke({0, y}, {480, y}, 1.0f), Hex(0x000000, 0.18f));
    for (float x = (row % 2) * 40.0f; x < 480; x += 80) p.Fill(p.Stroke({x, y}, {x, y + 24}, 1.0f), Hex(0x000000, 0.18f));
  }
  // Floor.
  p.Fill(p.Box({0, 196, 480, 74}, 0), p.Vertical(Hex(0x3a3128), Hex(0x1e1a16)));
  p.Fill(p.Stroke({0, 196}, {480, 196}, 2.0f), Hex(0x000000, 0.4f));
  // A pipe along the ceiling.
  p.Fill(p.Box({0, 10, 480, 12}, 6), p.Vertical(Hex(0x8a8f94), Hex(0x4a4f54)));
  for (float x = 60; x < 480; x += 140) p.Fill(p.Box({x, 7, 10, 18}, 2), Hex(0x3e4246));
  // A shelf with tins and bottles.
  p.Fill(p.Box({300, 96, 150, 8}, 1), kWood);
  p.Fill(p.Box({300, 150, 150, 8}, 1), kWood);
  for (int i = 0; i < 5; ++i) {
    p.Fill(p.Box({308.0f + 27 * i, 74, 20, 22}, 2), i % 2 ? kSoup : kSteel);
    p.Fill(p.Box({310.0f + 27 * i, 124, 16, 26}, 4), Hex(0x3f8fd2, 0.8f));
  }
  // The lamp hanging from the pipe, and its light.
  p.Fill(p.Stroke({150, 22}, {150, 56}, 1.5f), Hex(0x1a1a1a));
  p.Fill(p.Poly({{136, 56}, {164, 56}, {172, 68}, {128, 68}}), Hex(0x2a2a2a));
  p.Fill(p.c.Full(), Radial(Hex(0xffd58a, 0.38f), Hex(0xffd58a, 0.0f), {150, 80}, 200));
  p.Fill(p.Disc(150, 69, 5), Hex(0xfff2c0));
  // Vignette.
  p.Fill(p.c.Full(), Radial(Hex(0x000000, 0.0f), Hex(0x000000, 0.55f), {240, 135}, 300));
}

void DrawJournalAtlas(AtlasBuilder& atlas) {
  DrawBook(atlas);
  DrawCards(atlas);
  DrawButtons(atlas);
  DrawCharacters(atlas);
  DrawItems(atlas);
  DrawBackground(atlas);
}

const AtlasRegistrar kJournal("journal", &DrawJournalAtlas);

}  // namespace
}  // namespace ui_art
