// Locks and keys: doorways of nodes and lines that the flow's rules lock, a key for each
// placed in a tile nearer the start, and a lock object fitted where a key found a place.
#include <algorithm>
#include <vector>

#include "engine/object.h"
#include "engine/transform.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/dungeon_flow.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/key_catalogue.h"
#include "layout_generator/data/key_interfaces.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_placement.h"

namespace {

// Doorway to key, in insertion order; a replaced value keeps its place.
class LockMap {
 public:
  // A later key replaces an earlier one, so when two rules of a node lock the same doorway, the
  // last rule wins.
  void Set(Doorway* doorway, KeyDefinition* key) {
    for (auto& entry : entries_) {
      if (entry.first == doorway) {
        entry.second = key;
        return;
      }
    }
    entries_.emplace_back(doorway, key);
  }
  bool Contains(const Doorway* doorway) const {
    return std::any_of(entries_.begin(), entries_.end(), [doorway](const auto& entry) { return entry.first == doorway; });
  }
  // The first key stays: a line's rule cannot replace the lock a node put on the doorway.
  void Add(Doorway* doorway, KeyDefinition* key) {
    if (!Contains(doorway)) entries_.emplace_back(doorway, key);
  }
  void Remove(const Doorway* doorway) {
    std::erase_if(entries_, [doorway](const auto& entry) { return entry.first == doorway; });
  }
  const std::vector<std::pair<Doorway*, KeyDefinition*>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<Doorway*, KeyDefinition*>> entries_;
};

bool HasKeyRule(const std::vector<KeyLockRule>& rules, std::int32_t id) {
  return std::any_of(rules.begin(), rules.end(), [id](const KeyLockRule& rule) { return rule.Id == id; });
}

template <class Interface>
std::vector<Interface*> ActiveUnder(engine::GameObject& object) {
  std::vector<Interface*> found;
  for (engine::Component* component : object.GetComponentsInChildren<engine::Component>(false)) {
    if (auto* match = dynamic_cast<Interface*>(component)) found.push_back(match);
  }
  return found;
}

}  // namespace

// Works in three passes: record which doorways get which key, give each key a place in an earlier
// tile, then fit locks on the doorways whose key found one. It needs the graph and the normalised
// depths that FinishHouse prepares. The draws come from the seeded stream, so the order of the
// loops is part of the result.
void DungeonGenerator::AssignLocksAndKeys() {
  GeneratedDungeon* dungeon = currentDungeon_.get();
  const DungeonGraph* graph = dungeon->get_Graph();
  if (graph == nullptr || !Flow) return;
  // May be null. Then keyById finds no key and no lock is recorded, which is what keeps the
  // dereferences of catalogue further down from being reached.
  KeyCatalogue* catalogue = Flow->KeyCatalogue.get();

  // Only nodes and lines that some tile stands for, each once, in the order the graph meets them.
  std::vector<const FlowNode*> nodes;
  std::vector<const FlowLine*> lines;
  for (const auto& graphNode : graph->Nodes) {
    const Tile* tile = graphNode->get_Tile();
    if (tile == nullptr) continue;
    if (const FlowNode* node = tile->get_Node(); node != nullptr && std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
    if (const FlowLine* line = tile->get_Line(); line != nullptr && std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  const auto keyById = [catalogue](std::int32_t id) { return catalogue != nullptr ? catalogue->GetKeyById(id) : nullptr; };

  LockMap locks;
  for (const FlowNode* node : nodes) {
    for (const KeyLockRule& rule : node->Locks) {
      const Tile* tile = nullptr;
      for (const auto& candidate : dungeon->get_AllTiles()) {
        if (candidate.get() != nullptr && candidate->get_Node() == node) {
          tile = candidate.get();
          break;
        }
      }
      const TileNode* graphNode = nullptr;
      for (const auto& candidate : graph->Nodes) {
        if (candidate->get_Tile() == tile) {
          graphNode = candidate.get();
          break;
        }
      }
      if (tile == nullptr || graphNode == nullptr) continue;
      Doorway* entrance = nullptr;
      Doorway* exit = nullptr;
      // The B side of a link marks the tile's entrance and the A side its exit. With several such
      // links the last one found counts.
      for (const DoorLink* link : graphNode->Links) {
        if (Doorway* b = link->DoorwayB.get(); b != nullptr && b->get_Tile() == tile) entrance = b;
        if (Doorway* a = link->DoorwayA.get(); a != nullptr && a->get_Tile() == tile) exit = a;
      }
      // A rule naming no key of the catalogue locks nothing.
      KeyDefinition* key = keyById(rule.Id);
      if (key == nullptr) continue;
      // The placement is a set of bits, so one rule can lock both the entrance and the exit with
      // the same key.
      if (entrance != nullptr && (node->LockPlacement & kLockEntrance) != 0) locks.Set(entrance, key);
      if (exit != nullptr && (node->LockPlacement & kLockExit) != 0) locks.Set(exit, key);
    }
  }
  for (const FlowLine* line : lines) {
    std::vector<Doorway*> candidates;
    // Only links with both ends in this line count, and the A side stands for the link, so the two
    // sides are not both offered.
    for (const auto& link : graph->Links) {
      Doorway* a = link->DoorwayA.get();
      Doorway* b = link->DoorwayB.get();
      if (a == nullptr || b == nullptr) continue;
      if (a->get_Tile() != nullptr && a->get_Tile()->get_Line() == line && b->get_Tile() != nullptr && b->get_Tile()->get_Line() == line) {
        candidates.push_back(a);
      }
    }
    // The rules of a line share the candidates: with 4 of them, a rule that takes 3 leaves 1, and
    // a next rule drawing 2 is cut to 1.
    for (const KeyLockRule& rule : line->Locks) {
      SeededIntRange range = rule.Range;
      const int n = std::clamp(range.GetRandom(*randomSource_), 0, static_cast<int>(candidates.size()));
      KeyDefinition* key = keyById(rule.Id);
      for (int i = 0; i < n; ++i) {
        // Drawn and removed even when the key is unknown, so such a rule still uses up draws and
        // candidates.
        const int at = randomSource_->Next(0, static_cast<int>(candidates.size()));
        Doorway* doorway = candidates[static_cast<std::size_t>(at)];
        candidates.erase(candidates.begin() + at);
        // An unknown key, or a doorway already locked, records no lock.
        if (key != nullptr) locks.Add(doorway, key);
      }
    }
  }

  // Collected here and removed after the loop, as erasing from the map while walking it would
  // invalidate the loop's iterators.
  std::vector<Doorway*> keyless;
  for (const auto& [doorway, key] : locks.entries()) {
    const Tile* lockedTile = doorway->get_Tile();
    const TilePlacement* p = lockedTile != nullptr ? lockedTile->get_Placement() : nullptr;
    // Parallel lists: the same index gives the interface to call and the component through which
    // its object is reached.
    std::vector<KeySpawnTarget*> targets;
    std::vector<engine::Component*> targetComponents;
    if (p != nullptr) {
      for (const auto& tileRef : dungeon->get_AllTiles()) {
        Tile* u = tileRef.get();
        const TilePlacement* up = u != nullptr ? u->get_Placement() : nullptr;
        // Strictly nearer the start: for a lock at 0.5 a tile at 0.25 qualifies, but the locked
        // tile itself and others at 0.5 do not. A lock at depth 0 can therefore find no place for
        // its key.
        if (up == nullptr || !(up->NormalizedPathDepth < p->NormalizedPathDepth)) continue;
        const FlowNode* node = u->get_Node();
        const FlowLine* line = u->get_Line();
        const bool carriesRule = (node != nullptr && HasKeyRule(node->Keys, key->Id)) ||
                                 (line != nullptr && HasKeyRule(line->Keys, key->Id));
        if (!carriesRule) continue;
        if (!p->IsOnMainPath && !(up->NormalizedBranchDepth < p->NormalizedBranchDepth)) continue;
        for (engine::Component* component : u->gameObject()->GetComponentsInChildren<engine::Component>(false)) {
          if (auto* target = dynamic_cast<KeySpawnTarget*>(component)) {
            targets.push_back(target);
            targetComponents.push_back(component);
          }
        }
      }
    }
    // A lock whose key has no place would have nothing to open it, so the doorway loses it.
    if (targets.empty()) {
      keyless.push_back(doorway);
      continue;
    }
    // Each target is as likely as the next, so a tile with 3 targets is picked three times as
    // often as a tile with 1.
    const std::size_t pick = static_cast<std::size_t>(randomSource_->Next(0, static_cast<int>(targets.size())));
    targets[pick]->SpawnKey(*key, *catalogue);
    for (KeyAssignmentReceiver* receiver : ActiveUnder<KeyAssignmentReceiver>(*targetComponents[pick]->gameObject())) {
      receiver->OnKeyAssigned(*key, *catalogue);
    }
  }
  for (Doorway* doorway : keyless) locks.Remove(doorway);
  for (const auto& [doorway, key] : locks.entries()) FitLock(*doorway, *key, *catalogue);
}

void DungeonGenerator::FitLock(Doorway& doorway, const KeyDefinition& key, const KeyCatalogue& catalogue) {
  Tile* tile = doorway.get_Tile();
  const TilePlacement* placement = tile != nullptr ? tile->get_Placement() : nullptr;
  const std::shared_ptr<TileSet> tileSet = tile != nullptr ? tile->get_TileSet() : nullptr;
  if (placement == nullptr || !tileSet) return;
  std::vector<WeightedObjectTable*> tables;
  for (LockPrefabEntry& entry : tileSet->LockPrefabs) {
    if (entry.Socket == doorway.Socket) tables.push_back(&entry.Prefabs);
  }
  // No lock prefab for this socket (or none drawn): the doorway keeps its door, unlocked.
  if (tables.empty()) return;
  // Several entries may share the socket: one table is drawn evenly, then a prefab from it for
  // this path and depth.
  WeightedObjectTable* table = tables[static_cast<std::size_t>(randomSource_->Next(0, static_cast<int>(tables.size())))];
  engine::GameObject* prefab = table->GetRandom(*randomSource_, placement->IsOnMainPath, false, placement->get_NormalizedDepth());
  if (prefab == nullptr) return;
  // The lock takes the place of the door object the joint put there.
  doorway.DestroyDoorInstance();
  engine::GameObject* lock = engine::Object::Instantiate(*prefab);
  if (lock == nullptr) return;
  lock->transform()->SetParent(doorway.transform(), false);
  // With the local position and rotation cleared, the lock stands exactly where the doorway does
  // and faces the same way.
  lock->transform()->set_localPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
  lock->transform()->set_localRotation(engine::Quaternion::identity);
  // Searched only now, so that receivers on the new lock, a child of the doorway, are told of the
  // key too.
  for (KeyAssignmentReceiver* receiver : ActiveUnder<KeyAssignmentReceiver>(*doorway.gameObject())) {
    receiver->OnKeyAssigned(key, catalogue);
  }
}
