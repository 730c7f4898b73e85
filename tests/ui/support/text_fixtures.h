#pragma once
// Fonts for renderer tests, built in code so every measure is exact:
//  - bitmap: glyphs for U+0020..U+007E, each 10 x 20 font pixels with advance 10, size 16,
//    line height 20, in a 256 x 256 atlas whose sprite "font" is the whole texture; the
//    atlas also holds the square sprite "heart" (its upper-right quarter);
//  - dynamic: the synthetic engine face (see synthetic_glyph_source.h) at nominal size 16,
//    toolkit line height 20 and baseline 16.
#include <memory>

#include "engine/game_object.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "support/synthetic_glyph_source.h"
#include "ui/core/df_atlas.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/df_font.h"

namespace uitest {

class TextFixtures {
 public:
  static constexpr int kTextureSize = 256;

  explicit TextFixtures(std::u16string missing = {}) {
    engine::GameObject* atlasObject = engine::GameObject::Create("Font Atlas");
    atlas = atlasObject->AddComponent<dfAtlas>();
    auto texture = std::make_shared<engine::Texture2D>(kTextureSize, kTextureSize, "font texture");
    atlas->set_Texture(texture);
    atlasMaterial = std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kUnlitTransparentName));
    atlasMaterial->set_mainTexture(texture.get());
    atlas->set_Material(atlasMaterial.get());
    dfAtlasItem fontItem;
    fontItem.name = "font";
    fontItem.region = engine::Rect(0, 0, 1, 1);
    fontItem.sizeInPixels = engine::Vector2(kTextureSize, kTextureSize);
    atlas->AddItem(fontItem);
    dfAtlasItem heart;
    heart.name = "heart";
    heart.region = engine::Rect(0.75f, 0.75f, 0.25f, 0.25f);
    heart.sizeInPixels = engine::Vector2(64, 64);
    atlas->AddItem(heart);

    bitmap = engine::GameObject::Create("Bitmap Font")->AddComponent<dfFont>();
    bitmap->set_Atlas(atlas);
    bitmap->set_Sprite("font");
    bitmap->SetMetrics(16, 20);
    for (int c = 0x20; c <= 0x7E; ++c) {
      const int i = c - 0x20;
      bitmap->get_Glyphs().push_back({c, (i % 16) * 10, (i / 16) * 20, 10, 20, 0, 0, 10});
    }

    source = new testfont::SyntheticGlyphSource(std::move(missing));
    engineFont = std::make_unique<engine::Font>("Synthetic", 16, std::unique_ptr<engine::GlyphSource>(source));
    textMaterial = std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kUnlitTextName));
    dynamic = engine::GameObject::Create("Dynamic Font")->AddComponent<dfDynamicFont>();
    dynamic->set_BaseFont(engineFont.get());
    dynamic->set_Material(textMaterial.get());
    dynamic->set_FontSize(16);
    dynamic->set_LineHeight(20);
    dynamic->set_Baseline(16);
  }

  dfAtlas* atlas = nullptr;
  std::unique_ptr<engine::Material> atlasMaterial;
  dfFont* bitmap = nullptr;
  testfont::SyntheticGlyphSource* source = nullptr;
  std::unique_ptr<engine::Font> engineFont;
  std::unique_ptr<engine::Material> textMaterial;
  dfDynamicFont* dynamic = nullptr;
};

}  // namespace uitest

#include <algorithm>

#include "engine/render/image.h"

namespace uitest {

// Where the bright (text) pixels of a picture lie relative to a box of GUI pixels.
struct BrightPixels {
  int inside = 0;
  int outside = 0;
  int firstColumn = 0;
  int firstRow = 0;
};

inline BrightPixels FindBrightPixels(const engine::Image& image, float left, float top, float right, float bottom) {
  BrightPixels result{0, 0, image.width(), image.height()};
  for (int py = 0; py < image.height(); ++py) {
    for (int px = 0; px < image.width(); ++px) {
      const engine::Rgba8 p = image.at(px, py);
      if (p.r <= 128 || p.g <= 128 || p.b <= 128) continue;
      const bool in = px >= left - 1 && px <= right + 1 && py >= top - 1 && py <= bottom + 1;
      (in ? result.inside : result.outside)++;
      result.firstColumn = std::min(result.firstColumn, px);
      result.firstRow = std::min(result.firstRow, py);
    }
  }
  return result;
}

}  // namespace uitest
