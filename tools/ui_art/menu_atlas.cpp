// The front-end menu's atlas: the scenario and challenge icons, the variant icons, the
// completion mark, the achievements' icons and their locked icon, the records page's
// pictures and the lamp that lights up now and then.
#include <string>
#include <vector>

#include "tools/ui_art/atlas_registry.h"

namespace ui_art {
namespace {

const Colour kInk = Hex(0x1d1a16);
const Colour kAmber = Hex(0xe0a238);
const Colour kPaper = Hex(0xeee6d2);
const Colour kSteel = Hex(0x7d8790);
const Colour kGreen = Hex(0x5e8c3a);
const Colour kRed = Hex(0xa8322a);
const Colour kShadow = Hex(0x000000, 0.45f);

// One square icon of the atlas and the masks it is drawn with.
struct Icon {
  Canvas& c;
  Mask Box(RectF r, float radius) const { return Mask::RoundedRect(c.width(), c.height(), r, radius); }
  Mask Disc(float x, float y, float r) const { return Mask::Circle(c.width(), c.height(), {x, y}, r); }
  Mask Shape(std::vector<Point> points) const { return Mask::Polygon(c.width(), c.height(), points); }
  Mask Line(Point a, Point b, float width) const { return Mask::Line(c.width(), c.height(), a, b, width); }
  void Lift(const Mask& m, Colour colour) const {
    c.Shadow(m, 1, 2, 2, kShadow);
    c.Fill(m, Solid(colour));
  }
};

Icon Square(AtlasBuilder& atlas, const char* name) { return Icon{atlas.Add(name, 64, 64)}; }

// The shelter's hatch: a round steel lid with its wheel.
void Hatch(const Icon& i, Colour lid) {
  i.Lift(i.Disc(32, 32, 26), lid);
  i.c.Fill(i.Disc(32, 32, 12).Subtract(i.Disc(32, 32, 8)), Solid(kInk));
  for (float d : {-1.0f, 1.0f}) {
    i.c.Fill(i.Line({32 - 14 * d, 32 - 14}, {32 + 14 * d, 32 + 14}, 3), Solid(kInk));
  }
}

// A house front with its door, the start of the runs through the house.
void House(const Icon& i, Colour wall) {
  i.Lift(i.Shape({{32, 6}, {58, 28}, {52, 28}, {52, 58}, {12, 58}, {12, 28}, {6, 28}}), wall);
  i.c.Fill(i.Box({26, 38, 12, 20}, 2), Solid(kInk));
}

void DrawScenarioIcons(AtlasBuilder& atlas) {
  // One icon per kind of new game on the new-game page.
  Hatch(Square(atlas, "scenario_survival"), kSteel);
  {
    // The tutorial: an open book.
    Icon i = Square(atlas, "scenario_tutorial");
    i.Lift(i.Shape({{6, 14}, {31, 18}, {31, 56}, {6, 52}}).Add(i.Shape({{33, 18}, {58, 14}, {58, 52}, {33, 56}})), kPaper);
    for (float y : {26.0f, 34.0f, 42.0f}) {
      i.c.Fill(i.Line({12, y}, {26, y + 2}, 2).Add(i.Line({38, y + 2}, {52, y}, 2)), Solid(kSteel));
    }
  }
  {
    // The shelter start: the house, and the shelter's hatch waiting under it.
    Icon i = Square(atlas, "scenario_shelter_start");
    House(i, kPaper);
    i.c.Fill(i.Disc(50, 50, 10), Solid(kSteel));
    i.c.Fill(i.Disc(50, 50, 5).Subtract(i.Disc(50, 50, 3)), Solid(kInk));
  }
  {
    // The scavenging run: a crate with its straps.
    Icon i = Square(atlas, "scenario_scavenge");
    i.Lift(i.Box({10, 16, 44, 40}, 4), Hex(0x9a6a3a));
    i.c.Fill(i.Line({10, 30}, {54, 30}, 3).Add(i.Line({10, 44}, {54, 44}, 3)), Solid(kInk));
    i.c.Fill(i.Box({28, 10, 8, 10}, 2), Solid(kInk));
  }
  {
    // From the house: the house with the way out of it.
    Icon i = Square(atlas, "scenario_house");
    House(i, kAmber);
    i.c.Fill(i.Line({36, 48}, {58, 48}, 4).Add(i.Line({50, 40}, {58, 48}, 4)).Add(i.Line({50, 56}, {58, 48}, 4)),
             Solid(kRed));
  }
  {
    // Timed challenges: a stopwatch.
    Icon i = Square(atlas, "challenge_timed");
    i.Lift(i.Disc(32, 36, 22), kPaper);
    i.c.Fill(i.Box({28, 6, 8, 8}, 2), Solid(kInk));
    i.c.Fill(i.Line({32, 36}, {32, 20}, 3).Add(i.Line({32, 36}, {44, 40}, 3)), Solid(kRed));
  }
  {
    // Shelter challenges: the shelter's barred door, set apart from the survival hatch.
    Icon i = Square(atlas, "challenge_shelter");
    i.Lift(i.Box({12, 8, 40, 50}, 6), kAmber);
    for (float y : {20.0f, 32.0f, 44.0f}) i.c.Fill(i.Line({16, y}, {48, y}, 4), Solid(kInk));
    i.c.Fill(i.Disc(44, 38, 3), Solid(kPaper));
  }
  {
    Icon i = Square(atlas, "challenge_default");
    i.Lift(i.Shape({{32, 6}, {40, 24}, {58, 26}, {44, 38}, {48, 58}, {32, 48}, {16, 58}, {20, 38}, {6, 26}, {24, 24}}),
           kAmber);
  }
  {
    Icon i = Square(atlas, "done_mark");
    i.c.Fill(i.Line({12, 34}, {26, 48}, 7).Add(i.Line({26, 48}, {54, 14}, 7)), Solid(kGreen));
  }
}

// The variants: plain clothes (a) and hazard suits (b).
void DrawVariants(AtlasBuilder& atlas) {
  for (const auto& [name, body, head] : std::vector<std::tuple<const char*, Colour, Colour>>{
           {"variant_a", Hex(0x4a6a9a), Hex(0xd9a77a)}, {"variant_b", Hex(0xd8c23a), Hex(0x3c4a3a)}}) {
    Icon i = Square(atlas, name);
    i.Lift(i.Box({16, 30, 32, 30}, 10), body);
    i.Lift(i.Disc(32, 20, 12), head);
  }
}

void DrawAchievements(AtlasBuilder& atlas) {
  {
    Icon i = Square(atlas, "locked");
    i.c.Fill(Mask::RoundedRectOutline(64, 64, {20, 8, 24, 32}, 12, 5).Subtract(i.Box({0, 28, 64, 40}, 0)), Solid(kSteel));
    i.Lift(i.Box({12, 26, 40, 32}, 6), Hex(0x8a8f96));
    i.c.Fill(i.Disc(32, 40, 4).Add(i.Box({30, 40, 4, 10}, 1)), Solid(kInk));
  }
  // A medal per difficulty: bronze, silver and gold.
  for (const auto& [name, metal] : std::vector<std::pair<const char*, Colour>>{
           {"ach_goals_easy", Hex(0xb0703a)}, {"ach_goals_normal", Hex(0xc0c4c8)}, {"ach_goals_hard", Hex(0xe8c048)}}) {
    Icon i = Square(atlas, name);
    i.c.Fill(i.Shape({{20, 2}, {32, 2}, {38, 24}, {26, 24}}).Add(i.Shape({{32, 2}, {44, 2}, {38, 24}, {26, 24}})), Solid(kRed));
    i.Lift(i.Disc(32, 40, 18), metal);
    i.c.Fill(i.Disc(32, 40, 11), Solid(Shade(metal, -0.25f)));
  }
}

void DrawPictures(AtlasBuilder& atlas) {
  // Three small scenes of the shelter for the records page.
  const std::vector<std::pair<Colour, Colour>> skies = {
      {Hex(0x2b3a55), Hex(0x6b5a7a)}, {Hex(0x3a2a22), Hex(0x8a5a33)}, {Hex(0x1f2f2a), Hex(0x4a6a5a)}};
  for (std::size_t n = 0; n < skies.size(); ++n) {
    Canvas& c = atlas.Add("picture_" + std::to_string(n + 1), 80, 80);
    c.Fill(c.Full(), Linear(skies[n].first, skies[n].second, {0, 0}, {0, 80}));
    c.Fill(Mask::Polygon(80, 80, {{0, 60}, {20, 50}, {40, 58}, {60, 46}, {80, 56}, {80, 80}, {0, 80}}), Solid(kInk));
    c.Fill(Mask::RoundedRect(80, 80, {30.0f + 6 * static_cast<float>(n), 40, 16, 14}, 2), Solid(kAmber));
  }
  {
    Icon i = Square(atlas, "lamp");
    i.c.Fill(i.Disc(32, 36, 24), Radial(Hex(0xffe8a0, 0.9f), Hex(0xffe8a0, 0.0f), {32, 36}, 24));
    i.Lift(i.Shape({{22, 18}, {42, 18}, {46, 30}, {18, 30}}), kInk);
    i.c.Fill(i.Disc(32, 38, 7), Solid(Hex(0xfff3c0)));
  }
}

void DrawMenuAtlas(AtlasBuilder& atlas) {
  DrawScenarioIcons(atlas);
  DrawVariants(atlas);
  DrawAchievements(atlas);
  DrawPictures(atlas);
}

const AtlasRegistrar kMenu("menu", &DrawMenuAtlas);

}  // namespace
}  // namespace ui_art
