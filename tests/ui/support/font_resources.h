#pragma once
// A dynamic font watched together with the face and glyph material it draws with, so a
// teardown test can tell a font left without its face from one that took its resources
// with it.
#include <gtest/gtest.h>

#include "engine/ref.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "ui/text/fonts/df_dynamic_font.h"

namespace uitest {

struct FontResources {
  engine::Ref<dfDynamicFont> font;
  engine::Ref<engine::Font> face;
  engine::Ref<engine::Material> glyphs;

  void Watch(dfDynamicFont* value) {
    font = value;
    face = value != nullptr ? value->get_BaseFont() : nullptr;
    glyphs = value != nullptr ? value->get_Material() : nullptr;
  }

  // The font still draws: its face and material are the ones it was given, alive, and
  // it measures a text with the face.
  void ExpectWhole() {
    ASSERT_TRUE(font);
    EXPECT_TRUE(face) << "the face lives while its font does";
    EXPECT_TRUE(glyphs);
    EXPECT_EQ(font->get_BaseFont(), face.get());
    EXPECT_TRUE(font->get_IsValid());
    EXPECT_GT(font->MeasureText(u"Resume", font->get_FontSize(), engine::FontStyle::Normal).x, 0.0f);
  }

  // The font went and took its face and material with it.
  void ExpectAllGone() const {
    EXPECT_FALSE(font);
    EXPECT_FALSE(face) << "nothing of the font is left behind";
    EXPECT_FALSE(glyphs);
  }
};

}  // namespace uitest
