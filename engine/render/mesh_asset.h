#pragma once
// A mesh shipped as a data asset (made by tools/mesh_generator): flat arrays of vertex
// positions (x y z each), optional normals (same length) and colours (r g b a bytes per
// vertex), and the triangle lists of its sub-meshes. A file whose arrays do not fit
// together (lengths, indices outside the vertices, numbers that are not finite, more
// than kMaxVertices) is rejected.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/mesh.h"
#include "engine/resources.h"

namespace engine {

class MeshAsset final : public ScriptableObject {
 public:
  static constexpr int kMaxVertices = 1 << 18;
  static constexpr int kMaxSubMeshes = 32;

  MeshAsset() = default;

  bool ReadJson(const nlohmann::json& data, std::string& error) override;
  // The mesh the file describes, owned by the asset.
  Mesh* mesh() const { return mesh_.get(); }

 private:
  std::unique_ptr<Mesh> mesh_;
};

}  // namespace engine
