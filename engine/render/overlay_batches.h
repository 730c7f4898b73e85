#pragma once
// Geometry drawn over the screen in passes of its own (the canvases, the immediate-mode
// GUI): triangles in the overlay's view space with texture coordinates and vertex
// colours, gathered in runs of one texture, each run handed to the draw list as one mesh.
// The meshes come from a pool kept for the program's life and reused every frame, so a
// list stays valid until the pool's owner records again.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"

namespace engine {

class Texture2D;

struct OverlayBatch {
  const Texture2D* texture = nullptr;  // null draws white
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  std::vector<Color32> colours;
  std::vector<int> triangles;
};

class OverlayMeshPool {
 public:
  // The next frame's meshes start again from the first.
  void Rewind() { next_ = 0; }
  Mesh& Next();

 private:
  std::vector<std::unique_ptr<Mesh>> meshes_;
  std::size_t next_ = 0;
};

class OverlayBatches {
 public:
  // The batch to add to for `texture`: the last one when it has that texture.
  OverlayBatch& For(const Texture2D* texture);
  bool empty() const { return batches_.empty(); }
  // Adds every batch with triangles as a command of the list's last pass, then starts
  // empty again.
  void Flush(DrawList& list, OverlayMeshPool& pool);

 private:
  std::vector<OverlayBatch> batches_;
};

// A pass over the whole width x height screen, one unit a pixel, view space centred on
// the screen, drawn over whatever depth the cameras left.
RenderPass OverlayPass(float width, float height);

}  // namespace engine
