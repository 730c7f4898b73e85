#pragma once
// Holds the mesh that the MeshRenderer on the same game object draws.
#include <memory>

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
  // The filter's own mesh, made on first use (empty) and kept with the filter (a copied
  // filter shares it); it becomes the shared mesh.
  Mesh* mesh() {
    if (ownMesh_ == nullptr) ownMesh_ = std::make_shared<Mesh>();
    sharedMesh_ = ownMesh_.get();
    return ownMesh_.get();
  }

 private:
  Ref<Mesh> sharedMesh_;
  std::shared_ptr<Mesh> ownMesh_;
};

}  // namespace engine
