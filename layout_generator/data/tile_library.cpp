/*
 * Builds tile prefabs from a JSON description. Load first reads the whole text into plain
 * descriptions, checking each value, and only then creates objects under the inactive holder, so a
 * bad description adds no rooms. For each room it makes a root with a box and a Tile, then the
 * floor, walls, doorways with fillers, and furniture. Drawn gives objects their mesh and material,
 * and Solid adds colliders. The library owns the meshes and materials, which the prefabs only
 * point to.
 */
#include "layout_generator/data/tile_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/json_read.h"
#include "engine/math/quaternion.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/transform.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/props.h"
#include "layout_generator/data/tile.h"

using nlohmann::json;

// A flat rectangle at height y, from (x0, z0) to (x1, z1), facing up.
struct TileLibrary::Piece {
  // In a standing or solid piece, y is also the height, measured from the floor at 0.
  float x0, z0, x1, z1, y;
};

namespace {

// The facing is a unit vector pointing out of the room. The offset runs along the wall from its
// middle, positive to the right of someone looking out.
struct DoorwayDesc {
  engine::Vector3 facing;
  float offset = 0.0f;
  int socket = 0;
};
// x and z are the centre of the piece, measured from the centre of the room.
struct PieceDesc {
  float x = 0.0f, z = 0.0f, width = 1.0f, depth = 1.0f;
  engine::Color colour;
};
// The keep values bound how many of the pieces remain in a generated tile; they become the Count
// of its LocalPropSet.
struct RoomDesc {
  std::string name;
  float width = 0.0f, depth = 0.0f;
  engine::Color colour;
  bool mayRotate = true;
  std::vector<DoorwayDesc> doorways;
  int keepMin = 0, keepMax = 0;
  std::vector<PieceDesc> pieces;
};

bool ReadNumber(const json& value, float& out) { return engine::ReadFloat(value, out); }

bool ReadPair(const json& value, float& a, float& b) {
  return value.is_array() && value.size() == 2 && ReadNumber(value[0], a) && ReadNumber(value[1], b);
}

// Writes the colour only after all three parts have passed, and makes it opaque.
bool ReadColour(const json& value, engine::Color& out) {
  float rgb[3];
  if (!value.is_array() || value.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!ReadNumber(value[i], rgb[i]) || rgb[i] < 0.0f || rgb[i] > 1.0f) return false;
  }
  out = engine::Color(rgb[0], rgb[1], rgb[2], 1.0f);
  return true;
}

std::optional<engine::Vector3> SideFacing(const json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string side = value.get<std::string>();
  if (side == "north") return engine::Vector3(0.0f, 0.0f, 1.0f);
  if (side == "south") return engine::Vector3(0.0f, 0.0f, -1.0f);
  if (side == "east") return engine::Vector3(1.0f, 0.0f, 0.0f);
  if (side == "west") return engine::Vector3(-1.0f, 0.0f, 0.0f);
  return std::nullopt;
}

// Fills a description without touching the scene. On failure the output may be partly filled, and
// the caller must drop it. Each key is tested with contains before it is read, because indexing a
// const JSON object with a missing key is undefined.
bool ReadRoom(const json& room, RoomDesc& out, std::string& error) {
  if (!room.is_object() || !room.contains("name") || !room["name"].is_string()) {
    error = "a room needs a name";
    return false;
  }
  out.name = room["name"].get<std::string>();
  const auto fail = [&error, &out](const char* what) {
    error = "room \"" + out.name + "\": " + what;
    return false;
  };
  if (!room.contains("size") || !ReadPair(room["size"], out.width, out.depth) || out.width < TileLibrary::kDoorWidth ||
      out.depth < TileLibrary::kDoorWidth || out.width > TileLibrary::kMaxExtent || out.depth > TileLibrary::kMaxExtent) {
    return fail("size must be two numbers from 2 to 100");
  }
  if (!room.contains("colour") || !ReadColour(room["colour"], out.colour)) return fail("colour must be three numbers 0..1");
  if (room.contains("mayRotate")) {
    if (!room["mayRotate"].is_boolean()) return fail("mayRotate must be true or false");
    out.mayRotate = room["mayRotate"].get<bool>();
  }
  if (room.contains("doorways")) {
    const json& doorways = room["doorways"];
    if (!doorways.is_array() || doorways.size() > TileLibrary::kMaxDoorways) return fail("doorways must be a short list");
    for (const json& doorway : doorways) {
      if (!doorway.is_object()) return fail("a doorway must be an object");
      DoorwayDesc desc;
      const auto facing = doorway.contains("side") ? SideFacing(doorway["side"]) : std::nullopt;
      if (!facing) return fail("a doorway's side must be north, south, east or west");
      desc.facing = *facing;
      if (doorway.contains("offset") && !ReadNumber(doorway["offset"], desc.offset)) return fail("a doorway's offset must be a number");
      // An east or west wall runs along z, so its length is the room's depth.
      const float wall = desc.facing.x != 0.0f ? out.depth : out.width;
      // The whole opening must fit. With doors 2 wide and a wall of 6, an offset of 2 gives 2 + 1
      // = 3 and just passes, while 2.5 fails.
      if (std::abs(desc.offset) + TileLibrary::kDoorWidth / 2.0f > wall / 2.0f) return fail("a doorway lies beyond its wall");
      if (doorway.contains("socket")) {
        if (!doorway["socket"].is_number_integer()) return fail("a doorway's socket must be a whole number");
        // Read as a wide integer and checked before the cast, so the narrowing to int cannot
        // change the value.
        const auto socket = doorway["socket"].get<long long>();
        if (socket < -1000000 || socket > 1000000) return fail("a doorway's socket is out of range");
        desc.socket = static_cast<int>(socket);
      }
      out.doorways.push_back(desc);
    }
  }
  if (room.contains("furniture")) {
    const json& furniture = room["furniture"];
    if (!furniture.is_object()) return fail("furniture must be an object");
    float keepMin = 0.0f, keepMax = 0.0f;
    if (!furniture.contains("keep") || !ReadPair(furniture["keep"], keepMin, keepMax) || keepMin < 0.0f || keepMax > 1000.0f) {
      return fail("furniture needs keep: [min, max]");
    }
    // The cast drops fractions: [1.9, 3.2] becomes 1 and 3.
    out.keepMin = static_cast<int>(keepMin);
    out.keepMax = static_cast<int>(keepMax);
    const json* pieces = furniture.contains("pieces") ? &furniture["pieces"] : nullptr;
    if (pieces == nullptr || !pieces->is_array() || pieces->size() > TileLibrary::kMaxPieces) return fail("furniture needs a short list of pieces");
    for (const json& piece : *pieces) {
      PieceDesc desc;
      if (!piece.is_object() || !piece.contains("at") || !ReadPair(piece["at"], desc.x, desc.z) || !piece.contains("size") ||
          !ReadPair(piece["size"], desc.width, desc.depth) || !piece.contains("colour") || !ReadColour(piece["colour"], desc.colour)) {
        return fail("a piece needs at, size and colour");
      }
      // In a room 6 wide, a piece 2 wide can stand at x = 2, where its edge meets the room's at 3,
      // but no further out.
      if (desc.width <= 0.0f || desc.depth <= 0.0f || std::abs(desc.x) + desc.width / 2.0f > out.width / 2.0f ||
          std::abs(desc.z) + desc.depth / 2.0f > out.depth / 2.0f) {
        return fail("a piece must stand inside its room");
      }
      out.pieces.push_back(desc);
    }
  }
  return true;
}

}  // namespace

TileLibrary::TileLibrary() {
  engine::GameObject* holder = engine::GameObject::Create("House tiles");
  // Inactive, so the prefabs stay out of the game until the generator instantiates them.
  holder->SetActive(false);
  holder_ = engine::Ref<engine::GameObject>(holder);
}

// The holder may be gone already, hence the test. The prefabs are its children and go with it
// here, before the members holding their meshes and materials are destroyed.
TileLibrary::~TileLibrary() {
  if (engine::GameObject* holder = holder_.get()) engine::Object::DestroyImmediate(holder);
}

// Gives the first room of that name that still exists, or null. The result is the prefab itself,
// to be instantiated rather than changed.
engine::GameObject* TileLibrary::Find(std::string_view name) const {
  for (const auto& room : rooms_) {
    if (room && room->name() == name) return room.get();
  }
  return nullptr;
}

// One material per exact colour, shared by the objects drawn in it, so changing one changes them
// all. The two lists run in parallel: an entry must be added to or removed from both.
engine::Material* TileLibrary::MaterialFor(const engine::Color& colour) {
  for (std::size_t i = 0; i < materialColours_.size(); ++i) {
    if (materialColours_[i] == colour) return materials_[i].get();
  }
  auto material = std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kDefaultName));
  material->color = colour;
  materials_.push_back(std::move(material));
  materialColours_.push_back(colour);
  return materials_.back().get();
}

// Joins all the pieces into one mesh. Each face has four vertices of its own, so normals are not
// shared across edges and the faces look flat. Standing pieces get a top and four sides but no
// underside.
engine::Mesh* TileLibrary::QuadsMesh(const std::vector<Piece>& quads, bool standing) {
  auto mesh = std::make_unique<engine::Mesh>();
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector3> normals;
  std::vector<int> triangles;
  // One face: four corners in turn round it, wound so that it faces along `normal`.
  const auto face = [&](const std::array<engine::Vector3, 4>& corners, const engine::Vector3& normal) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    normals.insert(normals.end(), 4, normal);
    // The corner lists below need not be wound alike. For a unit piece, the top's cross product
    // points up, along its normal, so the order is kept; the side at z0 gives +z against a normal
    // of -z, so its triangles are reversed.
    const engine::Vector3 turn = engine::Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (engine::Vector3::Dot(turn, normal) >= 0.0f) {
      triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
      triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  };
  for (const Piece& q : quads) {
    // Only the drawing is capped here; Solid uses the full y for its boxes.
    const float y = standing ? std::min(q.y, kShownWallHeight) : q.y;
    face({{{q.x0, y, q.z0}, {q.x0, y, q.z1}, {q.x1, y, q.z1}, {q.x1, y, q.z0}}}, engine::Vector3(0.0f, 1.0f, 0.0f));
    if (!standing) continue;
    face({{{q.x0, 0.0f, q.z0}, {q.x1, 0.0f, q.z0}, {q.x1, y, q.z0}, {q.x0, y, q.z0}}}, engine::Vector3(0.0f, 0.0f, -1.0f));
    face({{{q.x0, 0.0f, q.z1}, {q.x1, 0.0f, q.z1}, {q.x1, y, q.z1}, {q.x0, y, q.z1}}}, engine::Vector3(0.0f, 0.0f, 1.0f));
    face({{{q.x0, 0.0f, q.z0}, {q.x0, 0.0f, q.z1}, {q.x0, y, q.z1}, {q.x0, y, q.z0}}}, engine::Vector3(-1.0f, 0.0f, 0.0f));
    face({{{q.x1, 0.0f, q.z0}, {q.x1, 0.0f, q.z1}, {q.x1, y, q.z1}, {q.x1, y, q.z0}}}, engine::Vector3(1.0f, 0.0f, 0.0f));
  }
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetTriangles(triangles, 0);
  meshes_.push_back(std::move(mesh));
  return meshes_.back().get();
}

engine::GameObject* TileLibrary::Drawn(const std::string& name, engine::Transform* parent, const std::vector<Piece>& quads,
                                       const engine::Color& colour, bool standing) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->AddComponent<engine::MeshFilter>()->set_sharedMesh(QuadsMesh(quads, standing));
  object->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(MaterialFor(colour));
  return object;
}

void TileLibrary::Solid(engine::GameObject& drawn, const std::vector<Piece>& pieces) {
  // One box per piece, standing on the floor as high as the piece is drawn; the boxes lie
  // inside the room's own, so the room's bounds stay what they were.
  for (const Piece& piece : pieces) {
    // The boxes go on the drawn object itself, so they share the mesh's local frame and move, or
    // are switched off, with it.
    auto* box = drawn.AddComponent<engine::BoxCollider>();
    box->set_center(engine::Vector3((piece.x0 + piece.x1) / 2.0f, piece.y / 2.0f, (piece.z0 + piece.z1) / 2.0f));
    box->set_size(engine::Vector3(piece.x1 - piece.x0, piece.y, piece.z1 - piece.z0));
  }
}

// Adds the described rooms to those already loaded. On failure it returns false with the reason in
// error, and no room has been added.
bool TileLibrary::Load(std::string_view text, std::string& error) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // tested next.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = "the tile description is not a JSON object";
    return false;
  }
  float height = 3.0f;
  if (document.contains("height") && (!ReadNumber(document["height"], height) || height <= 0.0f || height > kMaxExtent)) {
    error = "height must be a number from 0 to 100";
    return false;
  }
  if (!document.contains("rooms") || !document["rooms"].is_array() || document["rooms"].size() > kMaxRooms) {
    error = "the tile description needs a list of rooms";
    return false;
  }
  std::vector<RoomDesc> rooms;
  for (const json& room : document["rooms"]) {
    RoomDesc desc;
    if (!ReadRoom(room, desc, error)) return false;
    // Find returns the first match, so a second room of the same name could not be reached. The
    // check covers this description only, not rooms from earlier calls.
    for (const RoomDesc& other : rooms) {
      if (other.name == desc.name) {
        error = "room \"" + desc.name + "\" is described twice";
        return false;
      }
    }
    rooms.push_back(std::move(desc));
  }

  const engine::Color wallColour(0.22f, 0.2f, 0.19f, 1.0f);
  for (const RoomDesc& room : rooms) {
    engine::GameObject* root = engine::GameObject::Create(room.name, holder_->transform());
    // The room's full box: for a height of 3 its centre is at 1.5, so it reaches from the floor at
    // 0 to 3.
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->set_center(engine::Vector3(0.0f, height / 2.0f, 0.0f));
    box->set_size(engine::Vector3(room.width, height, room.depth));
    root->AddComponent<Tile>()->MayRotate = room.mayRotate;
    const float hx = room.width / 2.0f;
    const float hz = room.depth / 2.0f;
    Drawn(room.name + " floor", root->transform(), {{-hx, -hz, hx, hz, 0.0f}}, room.colour);

    // Walls: along each side, the spans between the openings of its doorways.
    std::vector<Piece> walls;
    const engine::Vector3 sides[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (const engine::Vector3& side : sides) {
      const bool alongX = side.z != 0.0f;
      const float half = alongX ? hx : hz;
      std::vector<std::pair<float, float>> openings;
      for (const DoorwayDesc& d : room.doorways) {
        if (d.facing != side) continue;
        // Where along the wall the doorway stands (placed below by the same rule), so
        // the opening is where the doorway is on every side.
        const engine::Vector3 right(d.facing.z, 0.0f, -d.facing.x);
        // The right-hand direction flips between opposite walls: an offset of 1 lies at x = 1 on
        // the north wall but at x = -1 on the south wall.
        const float at = (alongX ? right.x : right.z) * d.offset;
        openings.emplace_back(at - kDoorWidth / 2.0f, at + kDoorWidth / 2.0f);
      }
      std::sort(openings.begin(), openings.end());
      float from = -half;
      // An empty opening at the wall's end makes the loop below close the last span too. It is
      // added after the sort, which the sweep needs to meet the openings from one end to the
      // other.
      openings.emplace_back(half, half);
      for (const auto& [start, end] : openings) {
        // With half = 3 and an opening from -1 to 1, this gives the spans -3..-1 and 1..3. An
        // opening that starts at the corner leaves no span before it.
        if (start > from) {
          const float outer = alongX ? side.z * hz : side.x * hx;
          // The thickness goes inwards, so walls stay within the room's box. On the south and west
          // sides inner is the larger value, hence the min and max below.
          const float inner = outer - (alongX ? side.z : side.x) * kWallThickness;
          const float lo = std::min(outer, inner);
          const float hi = std::max(outer, inner);
          walls.push_back(alongX ? Piece{from, lo, start, hi, height} : Piece{lo, from, hi, start, height});
        }
        // The max handles overlapping openings: after -2..0 and -1..1 the next span starts at 1,
        // and none is made between them.
        from = std::max(from, end);
      }
    }
    if (!walls.empty()) Solid(*Drawn(room.name + " walls", root->transform(), walls, wallColour, true), walls);

    int index = 0;
    for (const DoorwayDesc& d : room.doorways) {
      engine::GameObject* object = engine::GameObject::Create(room.name + " doorway " + std::to_string(index++), root->transform());
      const engine::Vector3 right(d.facing.z, 0.0f, -d.facing.x);
      const float edge = d.facing.x != 0.0f ? hx : hz;
      // In a room 6 wide, an east doorway with offset 1 stands at (3, 0, -1), which is the middle
      // of the opening cut at z = -1.
      object->transform()->set_localPosition(d.facing * edge + right * d.offset);
      // Turns the doorway's own z axis outwards; the filler's coordinates below rely on this.
      object->transform()->set_localRotation(engine::Quaternion::LookRotation(d.facing));
      auto* doorway = object->AddComponent<Doorway>();
      doorway->Socket = d.socket;
      doorway->Size = engine::Vector2(kDoorWidth, height);
      // While unused, a filler closes the opening (drawn in the doorway's own frame).
      const float w = kDoorWidth / 2.0f;
      // From minus the wall thickness to 0 along the outward axis, so the filler lies flush with
      // the walls on both faces.
      const std::vector<Piece> closed = {{-w, -kWallThickness, w, 0.0f, height}};
      engine::GameObject* filler = Drawn("filler", object->transform(), closed, wallColour, true);
      // The filler goes with the opening's use, and its box with it.
      Solid(*filler, closed);
      doorway->UnusedOnlyObjects.emplace_back(filler);
    }

    if (!room.pieces.empty()) {
      auto* set = root->AddComponent<LocalPropSet>();
      // Both ends are inclusive: keep [1, 2] with three pieces leaves one or two of them. A
      // maximum below the minimum is raised to it at the first draw.
      set->Count = SeededIntRange(room.keepMin, room.keepMax);
      int piece = 0;
      for (const PieceDesc& p : room.pieces) {
        // The centre and size become edges: x = 1 with width 2 spans 0 to 2. Solid is not called,
        // so furniture gets no collider.
        engine::GameObject* object = Drawn(room.name + " piece " + std::to_string(piece++), root->transform(),
                                           {{p.x - p.width / 2.0f, p.z - p.depth / 2.0f, p.x + p.width / 2.0f, p.z + p.depth / 2.0f, 1.0f}}, p.colour);
        // LocalPropSet destroys what it does not keep, so each piece must be an object of its own,
        // unlike the walls, which share one.
        set->Props.Entries.emplace_back(object);
      }
    }
    rooms_.emplace_back(root);
  }
  return true;
}
