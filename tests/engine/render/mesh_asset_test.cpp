// Mesh assets: what a file makes, and the files that are refused.
#include "engine/render/mesh_asset.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/player.h"
#include "engine/resources.h"

namespace {

// The arrays are flat: 12 numbers make four positions, 16 make four RGBA colours, and each inner
// list of submeshes becomes one sub-mesh in file order. The fourth colour's alpha differs from the
// rest, so reading index 3 shows that the colours are cut up in steps of four.
TEST(MeshAsset, AFileMakesItsMeshWithNormalsColoursAndSubMeshes) {
  engine::MeshAsset asset;
  std::string error;
  ASSERT_TRUE(asset.ReadJson(nlohmann::json::parse(R"({
      "vertices": [0,0,0, 0,1,0, 1,1,0, 1,0,0],
      "normals": [0,0,-1, 0,0,-1, 0,0,-1, 0,0,-1],
      "colors": [255,0,0,255, 0,255,0,255, 0,0,255,255, 9,9,9,128],
      "submeshes": [[0,1,2], [0,2,3]]})"),
                             error))
      << error;
  const engine::Mesh* mesh = asset.mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount(), 4);
  EXPECT_EQ(mesh->subMeshCount(), 2);
  EXPECT_EQ(mesh->normals()[3], engine::Vector3(0, 0, -1));
  EXPECT_EQ(mesh->colors32()[3].a, 128);
  EXPECT_EQ(mesh->GetTriangles(1).size(), 3u);
  EXPECT_TRUE(mesh->IsDrawable());
}

TEST(MeshAsset, FilesWhoseArraysDoNotFitAreRefused) {
  // Valid index values for three vertices are 0 to 2, so the row with 3 is just past the end. A
  // colour channel ends at 255, so 256 is refused rather than wrapped to 0.
  const char* rows[] = {
      R"([1, 2, 3])",
      R"({"vertices": [0,0], "submeshes": [[0]]})",
      R"({"vertices": [], "submeshes": [[]]})",
      R"({"vertices": [0,0,0, 0,1,0, 1,1,0], "submeshes": [[0,1,3]]})",
      R"({"vertices": [0,0,0, 0,1,0, 1,1,0], "submeshes": [[0,1]]})",
      R"({"vertices": [0,0,0, 0,1,0, 1,1,0], "normals": [0,0,1], "submeshes": [[0,1,2]]})",
      R"({"vertices": [0,0,0, 0,1,0, 1,1,0], "colors": [1,2,3,4], "submeshes": [[0,1,2]]})",
      R"({"vertices": [0,0,0, 0,1,0, 1,1,0], "colors": [1,2,3,4, 1,2,3,4, 1,2,3,256], "submeshes": [[0,1,2]]})",
      R"({"vertices": [0,0,0, 0,1,0, 1,1,"x"], "submeshes": [[0,1,2]]})",
      R"({"vertices": [0,0,0, 0,1,0, 1,1,0], "submeshes": []})",
      R"({"vertices": [0,0,0, 0,1,0, 1,1,0], "submeshes": [[0,1,-1]]})",
      R"({"vertices": [0,0,0, 0,1,0, 1,1,1e999], "submeshes": [[0,1,2]]})",
  };
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    engine::MeshAsset asset;
    std::string error;
    // With exceptions turned off, text the parser rejects comes back as a discarded value, and
    // ReadJson has to refuse that as well. The 1e999 row takes this path, because the number
    // overflows a double.
    const nlohmann::json json = nlohmann::json::parse(row, nullptr, false);
    EXPECT_FALSE(asset.ReadJson(json, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(asset.mesh(), nullptr);
  }
}

TEST(MeshAsset, TheShippedMeshesLoadAndAreDrawable) {
  engine::Player player;
  const auto meshes = engine::Resources::LoadAll<engine::MeshAsset>("meshes");
  // Without this check an empty folder would pass, since the loop would have nothing to test.
  ASSERT_FALSE(meshes.empty());
  for (const auto& asset : meshes) {
    SCOPED_TRACE(asset->name());
    ASSERT_NE(asset->mesh(), nullptr);
    EXPECT_TRUE(asset->mesh()->IsDrawable());
    EXPECT_EQ(asset->mesh()->normals().size(), static_cast<std::size_t>(asset->mesh()->vertexCount()));
  }
}

}  // namespace
