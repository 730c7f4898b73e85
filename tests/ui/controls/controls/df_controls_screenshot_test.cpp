// Real glyphs on real controls: a panel holding a button, a check box, a list box and a
// text box, drawn by the software renderer with DejaVu Sans. Each control's colour shows
// where its geometry says, and the texts sit inside their controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/system_fonts.h"
#include "engine/render/texture2d.h"
#include "ui/controls/controls/df_button.h"
#include "ui/controls/controls/df_checkbox.h"
#include "ui/controls/controls/df_listbox.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/controls/df_sprite.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_textbox.h"
#include "ui/text/fonts/df_dynamic_font.h"

namespace {

// One flat colour per sprite: columns of 8 texels of a 64 x 8 texture, each sprite taken
// from the middle of its column so filtering never mixes neighbours.
const engine::Color32 kColours[] = {
    {60, 60, 60, 255},    // panel
    {40, 80, 200, 255},   // button
    {40, 200, 60, 255},   // check mark
    {110, 110, 110, 255}, // list and box frame
    {220, 200, 40, 255},  // list selection
    {30, 30, 90, 255},    // text field
};
// Runs parallel to the colour table: entry i names the sprite cut from column i, so both need the
// same order and length.
const char* const kNames[] = {"panel", "button", "check", "frame", "selection", "field"};

// Builds the texture and its sprites in one pass over each. The atlas resources are loaded last,
// once the texture and all the items are in place.
dfAtlas* FlatAtlas(std::vector<std::unique_ptr<engine::Material>>& /*keep*/) {
  auto texture = std::make_shared<engine::Texture2D>(64, 8, "flat colours");
  std::vector<engine::Color32> pixels(64 * 8);
  for (int y = 0; y < 8; ++y) {
    // Eight columns share six colours, so min() repeats the last colour in columns 6 and 7 and
    // keeps the index inside the table.
    for (int x = 0; x < 64; ++x) pixels[static_cast<std::size_t>(y * 64 + x)] = kColours[std::min(x / 8, 5)];
  }
  texture->SetPixels32(pixels);
  dfAtlas* atlas = engine::GameObject::Create("Flat Atlas")->AddComponent<dfAtlas>();
  atlas->set_Texture(texture);
  std::vector<dfAtlasItem> items;
  for (int i = 0; i < 6; ++i) {
    dfAtlasItem item;
    item.name = kNames[i];
    // Takes two texels from the middle of a column of eight. For sprite 1 that is (8 + 3) / 64 up
    // to 13 / 64, with the colour's own texels on both sides. Vertically the middle half is used.
    item.region = engine::Rect((static_cast<float>(i) * 8.0f + 3.0f) / 64.0f, 0.25f, 2.0f / 64.0f, 0.5f);
    item.sizeInPixels = engine::Vector2(8, 8);
    items.push_back(item);
  }
  atlas->AddItems(std::move(items));
  atlas->LoadResources();
  return atlas;
}

// Compares the three colour channels with a tolerance of 6 each and ignores alpha.
bool Near(const engine::Rgba8& p, engine::Color32 c) {
  const auto close = [](int a, int b) { return std::abs(a - b) <= 6; };
  return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

// Lays out the controls, renders one picture and examines it twice: single pixels for the flat
// colours, then pixel counts for the glyphs. Positions are relative to the parent, so expected
// screen positions are sums along the hierarchy.
TEST(dfControlsScreenshot, APanelOfControlsShowsEachWhereItsGeometrySays) {
  uitest::UiScene scene;
  scene.camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  scene.camera->set_backgroundColor(engine::Color(0, 0, 0, 1));
  std::vector<std::unique_ptr<engine::Material>> keep;
  dfAtlas* atlas = FlatAtlas(keep);
  std::string error;
  std::unique_ptr<engine::Font> engineFont = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, 16, &error);
  ASSERT_NE(engineFont, nullptr) << error;
  dfDynamicFont* font = engine::GameObject::Create("DejaVu")->AddComponent<dfDynamicFont>();
  // Passes a raw pointer while the unique_ptr keeps ownership, so the engine font has to stay
  // alive until rendering is done.
  font->set_BaseFont(engineFont.get());
  font->set_Material(scene.NewMaterial());
  font->set_FontSize(16);
  // Line height and baseline come from the loaded font, because the dynamic font places its glyphs
  // by these values.
  font->set_LineHeight(engineFont->lineHeight());
  font->set_Baseline(engineFont->ascent());
  // The controls below are given no atlas or font of their own and rely on these defaults, hence
  // the order.
  scene.manager->set_DefaultAtlas(atlas);
  scene.manager->set_DefaultFont(font);

  dfPanel* panel = scene.Add<dfPanel>(10, 10, 380, 280, nullptr, "panel");
  panel->set_BackgroundSprite("panel");
  engine::Transform* inside = panel->transform();

  dfButton* button = scene.Add<dfButton>(20, 20, 150, 30, inside, "button");
  button->set_BackgroundSprite("button");
  button->set_Text(u"Start");

  dfCheckbox* box = scene.Add<dfCheckbox>(20, 70, 150, 24, inside, "check box");
  dfSprite* frame = scene.Add<dfSprite>(0, 0, 24, 24, box->transform(), "frame");
  frame->set_SpriteName("frame");
  // The mark lies 4 px inside the 24 px frame on every side. On screen it covers x from 10 + 20 +
  // 4 = 34 to 50, so the frame stays visible as a rim around it.
  dfSprite* mark = scene.Add<dfSprite>(4, 4, 16, 16, box->transform(), "mark");
  mark->set_SpriteName("check");
  dfLabel* caption = scene.Add<dfLabel>(30, 2, 120, 20, box->transform(), "caption");
  box->set_CheckIcon(mark);
  box->set_Label(caption);
  box->set_Text(u"Sound");
  box->set_IsChecked(true);

  dfListbox* list = scene.Add<dfListbox>(20, 110, 200, 100, inside, "list");
  list->set_BackgroundSprite("frame");
  list->set_ItemHighlight("selection");
  list->set_ItemPadding(engine::RectOffset(4, 4, 3, 0));
  list->set_Items({u"Water", u"Food", u"Radio", u"Map", u"Medkit", u"Axe"});
  list->set_SelectedIndex(1);

  dfTextbox* field = scene.Add<dfTextbox>(20, 230, 200, 28, inside, "field");
  field->set_BackgroundSprite("field");
  field->set_Padding(engine::RectOffset(6, 6, 5, 5));
  field->set_Text(u"Survivor");
  scene.Frame(3);

  engine::Image image;
  engine::SoftwareRenderer renderer;
  renderer.RenderFrame(image);
  // Writes the picture out when the variable is set. It happens before the checks, so a failing
  // run leaves an image to look at.
  if (const char* path = std::getenv("SHELTER_CONTROLS_SCREENSHOT")) engine::PngWriter::Write(path, image);

  // Screen pixels: the children sit 10 px in from the panel's corner.
  const struct {
    const char* name;
    // Points are chosen away from the glyphs. The button starts at 10 + 20 = 30 and its caption is
    // centred, so x = 35 hits plain background. The frame sample (32, 82) falls in the rim outside
    // the mark, which begins at (34, 84).
    int x, y;
    engine::Color32 colour;
  } samples[] = {
      {"panel, right of the controls", 300, 60, kColours[0]},
      {"button, left of its caption", 35, 45, kColours[1]},
      {"check mark", 42, 92, kColours[2]},
      {"check box frame around the mark", 32, 82, kColours[3]},
      {"first item, right of its text", 200, 132, kColours[3]},
      {"selected item, right of its text", 200, 157, kColours[4]},
      {"text field, right of its text", 220, 254, kColours[5]},
      {"outside the panel", 5, 5, engine::Color32(0, 0, 0, 255)},
  };
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.name);
    const engine::Rgba8 p = image.at(sample.x, sample.y);
    EXPECT_TRUE(Near(p, sample.colour)) << int(p.r) << "," << int(p.g) << "," << int(p.b);
  }
  const struct {
    const char* name;
    // The right and bottom edges are exclusive. The text field's box leaves out its side padding:
    // 30 + 6 = 36 to 230 - 6 = 224.
    float left, top, right, bottom;
  } texts[] = {
      {"the button's caption", 30, 30, 180, 60},
      {"the check box's label", 50, 80, 180, 104},
      {"the list's items", 30, 120, 230, 220},
      {"the text field's text", 36, 240, 224, 268},
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text.name);
    int inside = 0;
    for (int y = static_cast<int>(text.top); y < static_cast<int>(text.bottom); ++y) {
      for (int x = static_cast<int>(text.left); x < static_cast<int>(text.right); ++x) {
        const engine::Rgba8 p = image.at(x, y);
        // A glyph pixel must be above 200 in all three channels. No flat colour passes: even the
        // selection's yellow has only 200 green and 40 blue, so backgrounds add nothing to the
        // count.
        if (p.r > 200 && p.g > 200 && p.b > 200) ++inside;
      }
    }
    EXPECT_GT(inside, 20);
  }
  // White glyphs only where texts are: nothing bright on the panel right of the controls.
  int stray = 0;
  // The widest controls end at x = 10 + 20 + 200 = 230 and the panel at 390, so this area is bare
  // panel. Text running out of a control to the right would show up here.
  for (int y = 20; y < 280; ++y) {
    for (int x = 240; x < 380; ++x) {
      const engine::Rgba8 p = image.at(x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++stray;
    }
  }
  EXPECT_EQ(stray, 0);
}

}  // namespace
