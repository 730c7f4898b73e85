#pragma once
// What a GUI manager's render kept of one control's last collection, with the keys it
// was made under: the control's geometry in world space (clipped by its region), its
// bounds and its hit rectangle. The manager reuses each while its keys hold, so an
// unchanged control costs a few comparisons instead of its maths.
#include <cstdint>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/rect.h"
#include "ui/core/df_render_data.h"

class dfBufferListSource;
class dfGUIManager;

struct dfRenderCache {
  // One render-data buffer of the control, as appended to the draw calls.
  struct Piece {
    const dfRenderData* source = nullptr;
    // The source in world space, clipped; owned here.
    dfRenderData* world = nullptr;
    // Names this content of `world` (0: none); never reused.
    std::uint64_t generation = 0;
    // The source's sizes and matrix when `world` was made (the matrix, read only for
    // buffer-list sources, comes last).
    int vertices = -1;
    int indices = -1;
    engine::Matrix4x4 transform;
  };

  dfRenderCache() = default;
  dfRenderCache(const dfRenderCache&) = delete;
  dfRenderCache& operator=(const dfRenderCache&) = delete;
  ~dfRenderCache() { Trim(0); }

  // Piece `index`, made when missing. Most controls draw one buffer: it is kept inline,
  // so the walk over the controls touches no further memory for it.
  Piece& PieceAt(std::size_t index) {
    if (index == 0) return first;
    if (more.size() < index) more.resize(index);
    return more[index - 1];
  }
  // Drops the pieces from `count` on.
  void Trim(std::size_t count) {
    // Most controls never draw more than one buffer: nothing to look at past the first.
    if (more.empty()) {
      if (count == 0 && first.world != nullptr) {
        first.world->Release();
        first = Piece{};
      }
      return;
    }
    if (count == 0 && first.world != nullptr) {
      first.world->Release();
      first = Piece{};
    }
    const std::size_t keep = count > 0 ? count - 1 : 0;
    for (std::size_t i = keep; i < more.size(); ++i) {
      if (more[i].world != nullptr) more[i].world->Release();
    }
    if (more.size() > keep) more.resize(keep);
  }

  // The geometry keys: the manager (and its cache epoch), the control's version, its
  // place (the transform's change version: unchanged, so is the world matrix), the
  // running checksum of its ancestors' versions and its interactive flag (which chooses
  // its bounds and changes without a new version). What every render compares comes
  // first, so an unchanged control's cache is read in two lines.
  bool valid = false;
  bool interactive = false;
  bool hitValid = false;
  // Whether the control draws several buffers (its dynamic type never changes).
  bool sourceKnown = false;
  int version = 0;
  std::uint32_t checksum = 0;
  std::uint32_t placement = 0;
  const dfGUIManager* manager = nullptr;
  std::uint64_t epoch = 0;
  dfBufferListSource* listSource = nullptr;
  // The control's render-data rebuild count at the last collection.
  std::uint32_t builds = 0;
  // The pieces after the first; read by every render (to trim them), so kept here.
  std::vector<Piece> more;

  // The hit rectangle and what it was made from: the manager's view key (camera and
  // screen), the control's place, its shape version (every write of its size, pivot,
  // hot zone or pixel size moves it) and its interactive flag. A change of colour or
  // text leaves it as it was.
  struct HitKey {
    std::uint64_t view = 0;
    std::uint32_t placement = 0;
    std::uint32_t shape = 0;
    std::uint32_t interactive = 0;
    // Compared as a whole: no padding may hold stray bytes.
    std::uint32_t unused = 0;
  };
  static_assert(sizeof(HitKey) == 24, "a hit key has no padding");
  HitKey hitKey;
  engine::Rect hitRect;
  Piece first;
};
