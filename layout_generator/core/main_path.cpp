// The main path: plans which node or line each slot stands for along the flow's axis,
// then places the tiles one after the other, each attached to the one before.
#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/data/dungeon_flow.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_placement.h"

bool DungeonGenerator::BuildMainPath() {
  SetStatus(GenerationStatus::BuildingMainPath);
  targetLength_ = Flow->Length.GetRandom(*randomSource_);

  std::vector<const FlowNode*> usedNodes;
  std::vector<const std::vector<std::shared_ptr<TileSet>>*> tileSetLists;
  std::vector<std::shared_ptr<DungeonArchetype>> archetypes;
  std::vector<const FlowNode*> nodes;
  std::vector<const FlowLine*> lines;
  usedNodes.reserve(Flow->Nodes.size());

  std::vector<const FlowNode*> ordered;
  for (const auto& node : Flow->Nodes) ordered.push_back(node.get());
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const FlowNode* a, const FlowNode* b) { return a->Position < b->Position; });

  // A valid plan ends within TargetLength slots plus one per node; a plan that has not
  // reached its goal by then never will (a length of 0 or less, no nodes, a goal beyond
  // 1), so the attempt fails instead of planning for ever.
  const long long slotCap = std::max(0LL, static_cast<long long>(targetLength_)) + static_cast<long long>(ordered.size());
  bool goalPlanned = false;
  for (long long s = 0; !goalPlanned; ++s) {
    if (s >= slotCap) return false;
    float depth = static_cast<float>(s) / static_cast<float>(targetLength_ - 1);
    if (depth < 0.0f) depth = 0.0f;
    if (depth > 1.0f) depth = 1.0f;
    FlowLine* line = Flow->GetLineAtDepth(depth);
    if (line == nullptr) return false;
    if (line != get_CurrentLine()) {
      currentArchetype_ = line->Archetypes.empty()
                              ? nullptr
                              : line->Archetypes[static_cast<std::size_t>(
                                    randomSource_->Next(0, static_cast<int>(line->Archetypes.size())))];
      currentLine_ = line;
      currentLineFlow_ = Flow;
    }
    const FlowNode* node = nullptr;
    for (const FlowNode* candidate : ordered) {
      if (candidate->Position <= depth && std::find(usedNodes.begin(), usedNodes.end(), candidate) == usedNodes.end()) {
        node = candidate;
        break;
      }
    }
    if (node != nullptr) {
      usedNodes.push_back(node);
      tileSetLists.push_back(&node->TileSets);
      archetypes.push_back(currentArchetype_);
      nodes.push_back(node);
      lines.push_back(nullptr);
      goalPlanned = node == ordered.back();
    } else {
      static const std::vector<std::shared_ptr<TileSet>> kNoTileSets;
      tileSetLists.push_back(currentArchetype_ ? &currentArchetype_->TileSets : &kNoTileSets);
      archetypes.push_back(currentArchetype_);
      nodes.push_back(nullptr);
      lines.push_back(line);
    }
  }

  const std::size_t n = tileSetLists.size();
  for (std::size_t i = 0; i < n; ++i) {
    GeneratedDungeon* dungeon = currentDungeon_.get();
    Tile* attachTo = i == 0 ? nullptr : dungeon->get_MainPathTiles()[i - 1].get();
    // A path of one slot has no span to divide: its only tile sits at depth 0.
    const float depth = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    Tile* tile = AttachFromTileSets(attachTo, *tileSetLists[i], archetypes[i], true, depth);
    if (tile == nullptr) return false;
    tile->set_Node(nodes[i]);
    tile->set_Line(lines[i]);
  }
  return true;
}

Tile* DungeonGenerator::AttachFromTileSets(Tile* attachTo, const std::vector<std::shared_ptr<TileSet>>& tileSets,
                                           const std::shared_ptr<DungeonArchetype>& archetype, bool tryEveryDoorway,
                                           float normalizedDepth) {
  // With no tile set there is nothing to draw from; the draw is skipped with it.
  if (tileSets.empty()) return nullptr;
  const std::shared_ptr<TileSet> tileSet =
      tileSets[static_cast<std::size_t>(randomSource_->Next(0, static_cast<int>(tileSets.size())))];
  if (tryEveryDoorway && attachTo != nullptr) {
    TilePlacement* placement = attachTo->get_Placement();
    const int n = placement != nullptr ? static_cast<int>(placement->UnusedDoorways.size()) : 0;
    // This start comes from the engine's global random value, not the seeded stream.
    int index = engine::Random::Range(0, n);
    if (n < 1) return nullptr;
    // Snapshot: a failed try leaves the list as it was, a successful one ends the loop.
    const std::vector<engine::Ref<Doorway>> candidates = placement->UnusedDoorways;
    for (int tries = 0; tries < n; ++tries) {
      if (Tile* placed = TryPlaceTile(attachTo, tileSet, candidates[static_cast<std::size_t>(index)].get(), archetype,
                                      normalizedDepth)) {
        return placed;
      }
      index = index + 1 < static_cast<int>(candidates.size()) ? index + 1 : 0;
    }
    return nullptr;
  }
  Doorway* doorway = attachTo != nullptr && attachTo->get_Placement() != nullptr
                         ? attachTo->get_Placement()->PickRandomDoorway(*randomSource_, true)
                         : nullptr;
  return TryPlaceTile(attachTo, tileSet, doorway, archetype, normalizedDepth);
}
