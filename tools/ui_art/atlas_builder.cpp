/*
 * Gathers drawn sprites and turns them into one texture with a JSON table of where each lies.
 * Callers draw on the canvases lent by Add; Build packs them and copies their pixels, and Write
 * saves what Build returns. Drawing has to be finished before either is called, because the
 * canvases are read at that moment.
 */
#include "tools/ui_art/atlas_builder.h"

#include <algorithm>
#include <set>

#include "engine/file_io.h"
#include "engine/render/png_writer.h"
#include "tools/ui_art/shelf_packer.h"

namespace ui_art {

Canvas& AtlasBuilder::Add(std::string name, int width, int height, SpriteBorder border) {
  entries_.push_back({std::move(name), border, Canvas(width, height)});
  return entries_.back().canvas;
}

std::optional<AtlasBuilder::Built> AtlasBuilder::Build(std::string& error) const {
  std::set<std::string> names;
  std::vector<PackSize> sizes;
  for (const Entry& e : entries_) {
    if (!names.insert(e.name).second) {
      error = "two sprites are named \"" + e.name + "\"";
      return std::nullopt;
    }
    sizes.push_back({e.canvas.width(), e.canvas.height()});
  }
  const std::optional<PackResult> packed = ShelfPacker::Pack(sizes, kPadding);
  if (!packed) {
    error = "the sprites of atlas " + name_ + " do not fit one texture";
    return std::nullopt;
  }
  Built built{engine::Image(packed->width, packed->height), nlohmann::json::object()};
  nlohmann::json sprites = nlohmann::json::array();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    // Sizes went to the packer in entry order, and its places are read back in that order.
    const PackPlace place = packed->places[i];
    const engine::Image picture = e.canvas.ToImage();
    const int w = picture.width();
    const int h = picture.height();
    // The sprite and a one-pixel rim of its clamped edge.
    for (int y = -1; y <= h; ++y) {
      for (int x = -1; x <= w; ++x) {
        // For w = 4, x = 4 reads column 3 and x = -1 reads column 0. The packer must leave a free
        // pixel on all four sides of a place.
        built.image.at(place.x + x, place.y + y) = picture.at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
      }
    }
    sprites.push_back({{"name", e.name},
                       {"x", place.x},
                       {"y", place.y},
                       {"width", w},
                       {"height", h},
                       {"border", {e.border.left, e.border.top, e.border.right, e.border.bottom}}});
  }
  built.table = {{"texture", std::string(kResourceFolder) + "/" + name_},
                 {"width", packed->width},
                 {"height", packed->height},
                 {"sprites", std::move(sprites)}};
  return built;
}

// `error` is filled only when Build fails; folder and file trouble comes back through the code
// alone. The picture goes first, so the table is not touched if that fails.
std::error_code AtlasBuilder::Write(const std::filesystem::path& folder, std::string& error) const {
  const std::optional<Built> built = Build(error);
  if (!built) return std::make_error_code(std::errc::invalid_argument);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec;
  if ((ec = engine::PngWriter::Write(folder / (name_ + ".png"), built->image))) return ec;
  return engine::WriteFileAtomic(folder / (name_ + ".json"), built->table.dump(1) + "\n");
}

}  // namespace ui_art
