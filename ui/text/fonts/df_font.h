#pragma once
// dfFont: a bitmap font. One sprite of a texture atlas holds a pre-rendered image of all
// glyphs; the glyph table places each character inside that sprite and the kerning table
// adjusts the advance between pairs. The tables are authored data (tools/bitmap_font makes
// them from a FreeType face): nothing at run time changes the font's size or line height.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/core/df_atlas.h"
#include "ui/text/fonts/df_font_base.h"

// One glyph, font pixels. x and y place its upper-left corner in the font sprite, y
// measured downward from the sprite's top edge; yoffset is measured down from the line's top.
struct dfFontGlyph {
  int id = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int xoffset = 0;
  int yoffset = 0;
  int xadvance = 0;

  friend bool operator<(const dfFontGlyph& a, const dfFontGlyph& b) { return a.id < b.id; }
};

struct dfFontKerning {
  int first = 0;
  int second = 0;
  int amount = 0;

  friend bool operator<(const dfFontKerning& a, const dfFontKerning& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  }
};

// The kerning amounts of one left character, by right character.
struct dfFontKerningList {
  std::unordered_map<int, int> amounts;
};

class dfFont : public dfFontBase {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dffont"};
  class BitmappedFontRenderer;

  // The atlas's material (null without an atlas); a bitmap font's material cannot be set.
  engine::Material* get_Material() override;
  [[noreturn]] void set_Material(engine::Material* value) override;
  engine::Texture* get_Texture() override;
  // An atlas is set and holds the font's sprite.
  bool get_IsValid() override;
  int get_FontSize() const override { return fontSize_; }
  [[noreturn]] void set_FontSize(int value) override;
  int get_LineHeight() const override { return lineHeight_; }
  [[noreturn]] void set_LineHeight(int value) override;
  dfTextRenderer* ObtainRenderer() override;

  dfAtlas* get_Atlas() const { return atlas_.get(); }
  // A different atlas is stored and the glyph map dropped.
  void set_Atlas(dfAtlas* value);
  const std::string& get_Sprite() const { return sprite_; }
  void set_Sprite(const std::string& value);

  std::vector<dfFontGlyph>& get_Glyphs() { return glyphs_; }
  std::vector<dfFontKerning>& get_Kerning() { return kerning_; }
  int get_Count() const { return static_cast<int>(glyphs_.size()); }

  void InvalidateGlyphMap() { glyphMap_.clear(); glyphMapBuilt_ = false; }
  void AddKerning(int first, int second, int amount) { kerning_.push_back({first, second, amount}); }
  // The glyph of the character (the later one when the table lists it twice), or null.
  const dfFontGlyph* GetGlyph(int character);
  // Font pixels added between the two characters, 0 for a pair not in the table. The
  // kerning map is built on the first call and kept for the font's life.
  int GetKerning(int previous, int current);

  // Authoring (the asset loader and tests): the nominal size and the line height.
  void SetMetrics(int fontSize, int lineHeight) {
    fontSize_ = fontSize;
    lineHeight_ = lineHeight;
  }

 private:
  void BuildKerningMap();

  engine::Ref<dfAtlas> atlas_;
  std::string sprite_;
  int fontSize_ = 0;
  int lineHeight_ = 0;
  std::vector<dfFontGlyph> glyphs_;
  std::vector<dfFontKerning> kerning_;
  std::unordered_map<int, dfFontGlyph> glyphMap_;
  bool glyphMapBuilt_ = false;
  std::unordered_map<int, dfFontKerningList> kerningMap_;
  bool kerningMapBuilt_ = false;
};
