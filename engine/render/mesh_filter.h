#pragma once
// Holds the mesh that the MeshRenderer on the same game object draws.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter final : public Component {
 public:
  MeshFilter() = default;
  MeshFilter(const MeshFilter&) = default;

  // Null when none is set or the mesh was destroyed.
  Mesh* sharedMesh() const { return sharedMesh_.get(); }
  void set_sharedMesh(Mesh* mesh) { sharedMesh_ = mesh; }

 private:
  Ref<Mesh> sharedMesh_;
};

}  // namespace engine
