#pragma once
// Collects the sprites of one atlas, packs them and writes the atlas: `<name>.png` and
// `<name>.json` (the sprite table) in a folder. The table holds the texture's resource
// path ("atlases/<name>"), its size, and per sprite its name, pixel rectangle (x, y from
// the picture's top-left) and nine-slice border [left, top, right, bottom] in pixels.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/render/image.h"
#include "tools/ui_art/canvas.h"

namespace ui_art {

struct SpriteBorder {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class AtlasBuilder {
 public:
  // Free pixels between sprites; each sprite's edge pixels are copied into the first of
  // them, so filtering at a sprite's edge samples its own colour.
  static constexpr int kPadding = 2;
  // The folder of the atlases under the assets folder.
  static constexpr const char* kResourceFolder = "atlases";

  explicit AtlasBuilder(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // A new transparent sprite to draw into. The canvas stays valid as long as the builder.
  Canvas& Add(std::string name, int width, int height, SpriteBorder border = {});

  struct Built {
    engine::Image image;
    nlohmann::json table;
  };
  // Nothing, with `error` set, when two sprites share a name or they do not fit.
  std::optional<Built> Build(std::string& error) const;
  // Builds and writes both files into the folder (made when missing).
  std::error_code Write(const std::filesystem::path& folder, std::string& error) const;

 private:
  struct Entry {
    std::string name;
    SpriteBorder border;
    Canvas canvas;
  };
  std::string name_;
  // A deque keeps the canvases lent by Add in place as more are added.
  std::deque<Entry> entries_;
};

}  // namespace ui_art
