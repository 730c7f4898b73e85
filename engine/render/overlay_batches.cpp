/*
 * Gathers triangles into runs of one texture, then Flush copies each run into a pooled mesh and
 * adds a blended draw command for it to the list.
 */
#include "engine/render/overlay_batches.h"

#include "engine/math/matrix4x4.h"

namespace engine {

Mesh& OverlayMeshPool::Next() {
  // Draw commands keep raw mesh pointers, and unique_ptr holds those addresses fixed while the
  // vector grows.
  if (meshes_.size() <= next_) meshes_.push_back(std::make_unique<Mesh>());
  return *meshes_[next_++];
}

OverlayBatch& OverlayBatches::For(const Texture2D* texture) {
  // Only the last batch is compared, so drawing order holds: textures A, B, A give three batches.
  // Adding a batch may move the others, so use the returned reference before the next call.
  if (batches_.empty() || batches_.back().texture != texture) {
    batches_.emplace_back();
    batches_.back().texture = texture;
  }
  return batches_.back();
}

void OverlayBatches::Flush(DrawList& list, OverlayMeshPool& pool) {
  for (const OverlayBatch& batch : batches_) {
    if (batch.triangles.empty()) continue;
    Mesh& mesh = pool.Next();
    mesh.Clear();
    mesh.SetVertices(batch.vertices);
    mesh.SetUVs(batch.uvs);
    mesh.SetColors32(batch.colours);
    mesh.SetTriangles(batch.triangles, 0);
    DrawCommand draw;
    draw.mesh = &mesh;
    draw.localToView = Matrix4x4::identity;  // the vertices are in view space already
    draw.material.texture = batch.texture;
    draw.material.blend = true;
    list.AddCommand(draw);
  }
  batches_.clear();
}

RenderPass OverlayPass(float width, float height) {
  RenderPass pass;
  pass.kind = PassKind::Overlay;
  pass.width = width;
  pass.height = height;
  pass.clearDepth = true;
  // With width 800, x = 400 at the right edge scales to 1.
  pass.scaleX = 2.0f / width;
  pass.scaleY = 2.0f / height;
  pass.farPlane = 10.0f;
  return pass;
}

}  // namespace engine
