// The collection HUD's atlas: the clock's round dial (its face, the radial fill that
// follows the hand, the minute marks drawn over the fill, the hand), the round cue
// lights and the ring that flashes round the dial, and the tray of the hand slots with
// the glow behind it. The lights, the ring and the glow are white, tinted by the HUD.
#include <cmath>
#include <numbers>

#include "tools/ui_art/atlas_registry.h"
#include "tools/ui_art/pen.h"

namespace ui_art {
namespace {

const Colour kFace = Hex(0x1c1f23);
const Colour kFaceCentre = Hex(0x2a2e33);
const Colour kRim = Hex(0x5a6068);
const Colour kAmber = Hex(0xf0a02e);
const Colour kAmberDeep = Hex(0xd0781c);
const Colour kMark = Hex(0xf2efe6);
const Colour kWhite = Hex(0xffffff);

// The dial's sprites share one size, so the face, the fill and the marks line up.
constexpr int kDialSize = 160;
constexpr float kDialCentre = kDialSize / 2.0f;
// The fill covers the face's inner disc (radius 72) exactly: the HUD draws it at 0.9 of
// the dial's size.
constexpr int kFillSize = 144;

void DrawDial(AtlasBuilder& atlas) {
  {
    // The face: a dark disc, lighter towards the middle, inside a steel rim.
    Pen p{atlas.Add("hud_dial", kDialSize, kDialSize)};
    const Mask disc = p.Disc(kDialCentre, kDialCentre, 77);
    p.Raised(disc, Solid(kRim), 3);
    p.Fill(p.Disc(kDialCentre, kDialCentre, 72), Radial(kFaceCentre, kFace, {kDialCentre, kDialCentre}, 72));
  }
  {
    // The fill: the dial's inner disc in amber, deeper at the edge. The HUD shows the
    // sector the hand has swept.
    Pen p{atlas.Add("hud_dial_fill", kFillSize, kFillSize)};
    const float centre = kFillSize / 2.0f;
    p.Fill(p.Disc(centre, centre, centre - 0.5f), Radial(kAmber, kAmberDeep, {centre, centre}, centre));
  }
  {
    // Sixty marks round the edge, every fifth longer; drawn over the fill.
    Pen p{atlas.Add("hud_dial_marks", kDialSize, kDialSize)};
    Mask marks(kDialSize, kDialSize);
    for (int minute = 0; minute < 60; ++minute) {
      const float angle = static_cast<float>(minute) * std::numbers::pi_v<float> / 30.0f;
      const bool major = minute % 5 == 0;
      const float inner = major ? 58.0f : 64.0f;
      const float dx = std::sin(angle), dy = -std::cos(angle);
      marks.Add(p.Stroke({kDialCentre + inner * dx, kDialCentre + inner * dy},
                         {kDialCentre + 69.0f * dx, kDialCentre + 69.0f * dy}, major ? 3.0f : 1.4f));
    }
    p.Fill(marks, kMark, 0.85f);
  }
  {
    // The hand, pointing up from its foot, which turns about the dial's centre.
    Pen p{atlas.Add("hud_hand", 12, 68)};
    p.Raised(p.Poly({{6, 2}, {9.5f, 58}, {6, 66}, {2.5f, 58}}), Solid(kMark), 1);
  }
}

void DrawLights(AtlasBuilder& atlas) {
  {
    // A round lamp with a highlight; tinted by the cue's colour.
    Pen p{atlas.Add("hud_light", 24, 24)};
    p.Fill(p.Disc(12, 12, 11), kWhite);
    p.Fill(p.Disc(12, 12, 11).Subtract(p.Disc(12, 12, 9)), Hex(0x9a9a9a));
    p.Fill(p.Oval(9, 8, 4, 3), Hex(0xffffff), 0.9f);
  }
  {
    // The ring round the dial, soft at both edges.
    Pen p{atlas.Add("hud_ring", 176, 176)};
    const float centre = 88;
    const Mask band = p.Disc(centre, centre, 86).Subtract(p.Disc(centre, centre, 78));
    p.Fill(band.Blurred(2), kWhite);
    p.Fill(band, kWhite);
  }
}

void DrawSlotTray(AtlasBuilder& atlas) {
  {
    // The hand slots' tray: a dark rounded panel with a light edge; sliced. Its corners
    // stay within the slots' 6-unit margin, so every slot sits on the same plain dark.
    Pen p{atlas.Add("hud_tray", 48, 48, {16, 16, 16, 16})};
    const RectF r = p.Whole(2);
    p.Raised(p.Box(r, 8), Solid(Hex(0x15171a, 0.78f)), 2);
    p.Fill(p.Outline(r.Inset(1), 7, 1.5f), kRim, 0.9f);
  }
  {
    // The glow behind the tray: a soft rounded band; sliced, tinted.
    Pen p{atlas.Add("hud_glow", 48, 48, {20, 20, 20, 20})};
    p.Fill(p.Box(p.Whole(6), 12).Blurred(4), kWhite);
  }
}

void DrawHudAtlas(AtlasBuilder& atlas) {
  DrawDial(atlas);
  DrawLights(atlas);
  DrawSlotTray(atlas);
}

const AtlasRegistrar kHud("hud", &DrawHudAtlas);

}  // namespace
}  // namespace ui_art
