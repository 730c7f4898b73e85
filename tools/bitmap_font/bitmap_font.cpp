// Renders a FreeType face into a bitmap font for the toolkit: an atlas PNG (white, the
// glyph coverage in alpha) and a JSON file with the glyph and kerning tables that
// dfBitmapFontData reads. The settings used go into the JSON, so a shipped font says how
// it was made.
//
//   bitmap_font --face FILE --size PIXELS --out assets/fonts/NAME [--name FACE] [--width 256]
//
// Characters: printable ASCII and Latin-1 (U+0020..U+007E, U+00A0..U+00FF), the letters
// of the game's Western languages.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/file_io.h"
#include "engine/render/freetype_face.h"
#include "engine/render/image.h"
#include "engine/render/png_writer.h"

namespace {

constexpr int kPadding = 1;

struct Options {
  std::string face;
  std::string name = "DejaVu Sans";
  int size = 16;
  int width = 256;
  std::filesystem::path out;
};

struct Placed {
  char32_t id;
  engine::GlyphImage image;
  int x = 0;
  int y = 0;
};

// The whole text as a number (atoi would read "16px" as 16 and overflow undefined).
bool ParseNumber(const std::string& text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool Parse(int argc, char** argv, Options& options) {
  // Every option takes a value: a last one without it is a mistake, not a default.
  if ((argc - 1) % 2 != 0) return false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const std::string value = argv[i + 1];
    if (key == "--face") {
      options.face = value;
    } else if (key == "--name") {
      options.name = value;
    } else if (key == "--size") {
      if (!ParseNumber(value, options.size)) return false;
    } else if (key == "--width") {
      if (!ParseNumber(value, options.width)) return false;
    } else if (key == "--out") {
      options.out = value;
    } else {
      return false;
    }
  }
  return !options.face.empty() && !options.out.empty() && options.size > 0 && options.size <= 256 &&
         options.width >= 64 && options.width <= 4096;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::cerr << "usage: bitmap_font --face FILE --size PIXELS --out PATH [--name FACE] [--width 256]\n";
    return 2;
  }
  std::string error;
  std::unique_ptr<engine::FreeTypeFace> face = engine::FreeTypeFace::Open({options.face, {}, {}, {}}, &error);
  if (!face) {
    std::cerr << "bitmap_font: " << error << "\n";
    return 1;
  }
  std::vector<char32_t> characters;
  for (char32_t c = 0x20; c <= 0x7E; ++c) characters.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) characters.push_back(c);

  const int ascent = static_cast<int>(std::lround(face->Ascent(options.size)));
  const int lineHeight = static_cast<int>(std::lround(face->Ascent(options.size) + face->Descent(options.size)));
  std::vector<Placed> placed;
  int x = 0;
  int y = 0;
  int shelf = 0;
  for (const char32_t c : characters) {
    Placed glyph{c, {}, 0, 0};
    if (!face->RenderGlyph(c, options.size, engine::FontStyle::Normal, glyph.image)) continue;
    const int w = glyph.image.width + 2 * kPadding;
    const int h = glyph.image.height + 2 * kPadding;
    // A glyph wider than the texture would be drawn past the end of its rows.
    if (w > options.width) {
      std::cerr << "bitmap_font: glyph U+" << std::hex << std::uppercase << static_cast<unsigned>(c) << std::dec
                << " is " << w << " pixels wide with its padding, more than --width " << options.width << "\n";
      return 1;
    }
    if (x + w > options.width) {
      y += shelf;
      x = 0;
      shelf = 0;
    }
    glyph.x = x + kPadding;
    glyph.y = y + kPadding;
    x += w;
    shelf = std::max(shelf, h);
    placed.push_back(std::move(glyph));
  }
  int height = 1;
  while (height < y + shelf) height *= 2;

  engine::Image image(options.width, height, engine::Rgba8{255, 255, 255, 0});
  nlohmann::json glyphs = nlohmann::json::array();
  for (const Placed& g : placed) {
    for (int row = 0; row < g.image.height; ++row) {
      for (int col = 0; col < g.image.width; ++col) {
        image.at(g.x + col, g.y + row).a = g.image.coverage[static_cast<std::size_t>(row) * g.image.width + col];
      }
    }
    glyphs.push_back({static_cast<int>(g.id), g.x, g.y, g.image.width, g.image.height, g.image.left,
                      ascent - g.image.top, static_cast<int>(std::lround(g.image.advance))});
  }
  nlohmann::json kerning = nlohmann::json::array();
  for (const Placed& a : placed) {
    for (const Placed& b : placed) {
      if (const int amount = face->Kerning(a.id, b.id, options.size)) {
        kerning.push_back({static_cast<int>(a.id), static_cast<int>(b.id), amount});
      }
    }
  }
  const std::string stem = options.out.filename().string();
  const std::string resource = "fonts/" + stem;
  nlohmann::json font = {
      {"face", options.name},
      {"size", options.size},
      {"lineHeight", lineHeight},
      {"texture", resource},
      {"textureWidth", options.width},
      {"textureHeight", height},
      {"sprite", stem},
      {"generator",
       {{"tool", "tools/bitmap_font"},
        {"face", std::filesystem::path(options.face).filename().string()},
        {"size", options.size},
        {"width", options.width},
        {"characters", "U+0020..U+007E, U+00A0..U+00FF"}}},
      {"glyphs", glyphs},
      {"kerning", kerning},
  };
  std::filesystem::path png = options.out;
  png += ".png";
  std::filesystem::path json = options.out;
  json += ".json";
  if (const std::error_code ec = engine::PngWriter::Write(png, image)) {
    std::cerr << "bitmap_font: cannot write " << png << ": " << ec.message() << "\n";
    return 1;
  }
  if (const std::error_code ec = engine::WriteFileAtomic(json, font.dump() + "\n")) {
    std::cerr << "bitmap_font: cannot write " << json << ": " << ec.message() << "\n";
    return 1;
  }
  std::cout << "bitmap_font: " << placed.size() << " glyphs, " << kerning.size() << " kerning pairs, " << options.width
            << " x " << height << "\n";
  return 0;
}
