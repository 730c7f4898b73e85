/*
 * Collects the tiles and doorway pairs of one layout, then offers them through views and as a
 * graph. AddTile and MakeConnection fill the private lists, RefreshViews makes them visible, and
 * BuildGraph reads them through those views. RefreshViews therefore has to run before BuildGraph,
 * since PreGenerate blanks the views and the graph would otherwise come out empty. Clear empties
 * the lists, while the graph stays until it is replaced.
 */
#include "layout_generator/data/generated_dungeon.h"

#include <algorithm>
#include <unordered_map>

#include "engine/object.h"
#include "engine/transform.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/random_stream.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_placement.h"

// Hands its own address to both nodes, so a link must not move afterwards; the graph keeps links
// behind unique_ptr for that reason. A null end is left unregistered.
DoorLink::DoorLink(TileNode* nodeA, TileNode* nodeB, Doorway* doorwayA, Doorway* doorwayB)
    : NodeA(nodeA), NodeB(nodeB), DoorwayA(doorwayA), DoorwayB(doorwayB) {
  if (NodeA != nullptr) NodeA->AddLink(this);
  if (NodeB != nullptr) NodeB->AddLink(this);
}

DungeonGraph::DungeonGraph(const GeneratedDungeon& result) {
  std::unordered_map<const Tile*, TileNode*> byTile;
  for (const engine::Ref<Tile>& tile : result.get_AllTiles()) {
    Nodes.push_back(std::make_unique<TileNode>(tile.get()));
    byTile[tile.get()] = Nodes.back().get();
  }
  const auto nodeOf = [&byTile](const Doorway* doorway) -> TileNode* {
    if (doorway == nullptr) return nullptr;
    const auto found = byTile.find(doorway->get_Tile());
    return found != byTile.end() ? found->second : nullptr;
  };
  // Runs after all nodes exist, because nodeOf finds them by tile. A doorway whose tile is not in
  // the list still gets its link, with a null node at that end.
  for (const DoorwayConnection& connection : result.get_Connections()) {
    Doorway* a = connection.get_A();
    Doorway* b = connection.get_B();
    Links.push_back(std::make_unique<DoorLink>(nodeOf(a), nodeOf(b), a, b));
  }
}

void GeneratedDungeon::PreGenerate(const DungeonGenerator& generator) {
  flow_ = generator.Flow;
  allView_ = {};
  mainView_ = {};
  branchView_ = {};
  connectionView_ = {};
}

void GeneratedDungeon::Clear() {
  for (const engine::Ref<Tile>& tile : allTiles_) {
    // Tiles that are already gone are skipped.
    if (Tile* live = tile.get()) engine::Object::DestroyImmediate(live->gameObject());
  }
  allTiles_.clear();
  mainPathTiles_.clear();
  branchTiles_.clear();
  connections_.clear();
  RefreshViews();
}

void GeneratedDungeon::AddTile(Tile& tile) {
  allTiles_.emplace_back(&tile);
  const TilePlacement* placement = tile.get_Placement();
  // A tile without a placement is filed as a branch tile.
  if (placement != nullptr && placement->IsOnMainPath) {
    mainPathTiles_.emplace_back(&tile);
  } else {
    branchTiles_.emplace_back(&tile);
  }
}

void GeneratedDungeon::MakeConnection(Doorway& a, Doorway& b, RandomStream& random) {
  // Moves each doorway from its tile's unused list to the used one. A doorway without tile or
  // placement skips this, yet the pair is still recorded below.
  for (Doorway* doorway : {&a, &b}) {
    Tile* tile = doorway->get_Tile();
    TilePlacement* placement = tile != nullptr ? tile->get_Placement() : nullptr;
    if (placement == nullptr) continue;
    const engine::Ref<Doorway> handle(doorway);
    auto& unused = placement->UnusedDoorways;
    unused.erase(std::remove(unused.begin(), unused.end(), handle), unused.end());
    placement->UsedDoorways.push_back(handle);
  }
  connections_.emplace_back(&a, &b);
  // b's prefabs count only when a's list is empty, not when the entry drawn from a is null. A
  // number is drawn whenever the chosen list has entries, even if the pick is null, so prefab
  // lists affect how far the seeded stream advances. With three prefabs the index must be 0, 1 or
  // 2.
  const auto& doors = !a.DoorPrefabs.empty() ? a.DoorPrefabs : b.DoorPrefabs;
  if (doors.empty()) return;
  engine::GameObject* prefab = doors[static_cast<std::size_t>(random.Next(0, static_cast<int>(doors.size())))].get();
  if (prefab == nullptr) return;
  engine::GameObject* door = engine::Object::Instantiate(*prefab);
  if (door == nullptr) return;
  engine::Transform* at = a.transform();
  door->transform()->set_position(at->position());
  door->transform()->set_rotation(at->rotation());
  door->transform()->set_localScale(at->localScale());
  door->transform()->SetParent(at, true);
  // Both sides refer to the same door object, which hangs under a's transform.
  a.set_DoorInstance(door);
  b.set_DoorInstance(door);
}

void GeneratedDungeon::BuildGraph() { graph_ = std::make_unique<DungeonGraph>(*this); }

void GeneratedDungeon::RefreshViews() {
  allView_ = ReadOnlyView<engine::Ref<Tile>>(allTiles_);
  mainView_ = ReadOnlyView<engine::Ref<Tile>>(mainPathTiles_);
  branchView_ = ReadOnlyView<engine::Ref<Tile>>(branchTiles_);
  connectionView_ = ReadOnlyView<DoorwayConnection>(connections_);
}
