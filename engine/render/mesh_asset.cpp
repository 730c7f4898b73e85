/*
 * Turns a JSON object into a Mesh, refusing the whole object at the first problem and leaving a
 * message in error. The flat arrays are checked against each other first, since the vertex count
 * taken from the positions fixes the lengths allowed for normals and colours. A local mesh is then
 * filled, streams before triangles, and handed to the asset only after the last sub-mesh has
 * passed.
 */
#include "engine/render/mesh_asset.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// A missing key succeeds and leaves out empty, so the caller decides what is optional: empty
// positions are refused later, empty normals mean the mesh has none. On failure out may hold the
// numbers read so far.
bool ReadFloats(const nlohmann::json& data, const char* key, std::vector<float>& out, std::string& error) {
  auto it = data.find(key);
  if (it == data.end()) return true;
  if (!it->is_array()) {
    error = std::string(key) + " is not a list";
    return false;
  }
  out.reserve(it->size());
  for (const auto& v : *it) {
    if (!v.is_number()) {
      error = std::string(key) + " holds something that is not a number";
      return false;
    }
    const float f = v.get<float>();
    if (!std::isfinite(f)) {
      error = std::string(key) + " holds a number that is not finite";
      return false;
    }
    out.push_back(f);
  }
  return true;
}

}  // namespace

bool MeshAsset::ReadJson(const nlohmann::json& data, std::string& error) {
  if (!data.is_object()) {
    error = "a mesh is an object";
    return false;
  }
  std::vector<float> positions, normals;
  if (!ReadFloats(data, "vertices", positions, error) || !ReadFloats(data, "normals", normals, error)) return false;
  if (positions.size() % 3 != 0 || positions.empty()) {
    error = "vertices come in threes";
    return false;
  }
  // Nine floats make three vertices, which then need nine normal floats, or none, and twelve
  // colour bytes.
  const std::size_t count = positions.size() / 3;
  if (count > static_cast<std::size_t>(kMaxVertices)) {
    error = "too many vertices";
    return false;
  }
  if (!normals.empty() && normals.size() != positions.size()) {
    error = "one normal per vertex";
    return false;
  }
  std::vector<Color32> colours;
  if (auto it = data.find("colors"); it != data.end()) {
    if (!it->is_array() || it->size() != count * 4) {
      error = "four colour bytes per vertex";
      return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::uint8_t c[4];
      for (std::size_t k = 0; k < 4; ++k) {
        const auto& v = (*it)[i * 4 + k];
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 255) {
          error = "colour bytes are 0 to 255";
          return false;
        }
        c[k] = static_cast<std::uint8_t>(v.get<int>());
      }
      colours.emplace_back(c[0], c[1], c[2], c[3]);
    }
  }
  auto subMeshes = data.find("submeshes");
  if (subMeshes == data.end() || !subMeshes->is_array() || subMeshes->empty() ||
      subMeshes->size() > static_cast<std::size_t>(kMaxSubMeshes)) {
    error = "a mesh has one to 32 sub-meshes";
    return false;
  }
  auto mesh = std::make_unique<Mesh>(name());
  std::vector<Vector3> vertices(count), normalVectors;
  for (std::size_t i = 0; i < count; ++i) vertices[i] = Vector3(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]);
  // Positions go in before any triangles because SetTriangles checks each index against the vertex
  // streams.
  mesh->SetVertices(vertices);
  if (!normals.empty()) {
    normalVectors.resize(count);
    for (std::size_t i = 0; i < count; ++i) normalVectors[i] = Vector3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
    mesh->SetNormals(normalVectors);
  }
  if (!colours.empty()) mesh->SetColors32(colours);
  int index = 0;
  for (const auto& list : *subMeshes) {
    if (!list.is_array()) {
      error = "a sub-mesh is a list of indices";
      return false;
    }
    std::vector<int> triangles;
    triangles.reserve(list.size());
    for (const auto& v : list) {
      if (!v.is_number_integer()) {
        error = "indices are whole numbers";
        return false;
      }
      triangles.push_back(v.get<int>());
    }
    // The running index adds one sub-mesh per list in file order, so list i is drawn with material
    // i.
    if (!mesh->SetTriangles(triangles, index++)) {
      error = "a sub-mesh's indices are not whole triangles of the vertices";
      return false;
    }
  }
  // Reached only on full success, so a failed read keeps the mesh held before. A successful one
  // destroys that mesh, and pointers obtained earlier from mesh() dangle.
  mesh_ = std::move(mesh);
  return true;
}

}  // namespace engine
