// Branches: side rooms grown from the main path in cycles. Every tile set a branch tile
// was drawn from leaves its archetype's list while the phase runs, so a set listed once
// serves one branch tile; the lists are given back at the end.
#include <algorithm>
#include <utility>
#include <vector>

#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_placement.h"
#include "layout_generator/data/tile_set.h"

namespace {

constexpr int kMaxCycles = 5;

void RemoveFirst(std::vector<std::shared_ptr<TileSet>>& list, const std::shared_ptr<TileSet>& tileSet) {
  const auto at = std::find(list.begin(), list.end(), tileSet);
  if (at != list.end()) list.erase(at);
}

// A share of the branch; a branch of one step has no span to divide and sits at 0.
float BranchShare(int step, int lastDraw) {
  const int divisor = lastDraw - 1;
  return divisor == 0 ? 0.0f : static_cast<float>(step) / static_cast<float>(divisor);
}

}  // namespace

void DungeonGenerator::BuildBranches(bool retryFailedTiles) {
  SetStatus(GenerationStatus::BuildingBranches);
  // The phase works on copies of the archetypes' lists (the same draws, in the same
  // order) so the flow's shared assets never change, even if the phase is cut short.
  std::vector<std::pair<std::shared_ptr<DungeonArchetype>, std::vector<std::shared_ptr<TileSet>>>> working;
  const auto listOf = [&working](const std::shared_ptr<DungeonArchetype>& archetype)
      -> std::vector<std::shared_ptr<TileSet>>& {
    for (auto& [key, list] : working) {
      if (key == archetype) return list;
    }
    working.emplace_back(archetype, archetype->TileSets);
    return working.back().second;
  };
  GeneratedDungeon* dungeon = currentDungeon_.get();

  for (int cycle = 0;;) {
    // Pass 1: branches from every main-path tile.
    const std::vector<engine::Ref<Tile>> mainPath(dungeon->get_MainPathTiles().begin(), dungeon->get_MainPathTiles().end());
    for (const engine::Ref<Tile>& mainTileRef : mainPath) {
      Tile* mainTile = mainTileRef.get();
      if (mainTile == nullptr) continue;
      const std::shared_ptr<DungeonArchetype> archetype = mainTile->get_Archetype();
      if (!archetype) continue;
      std::vector<std::shared_ptr<TileSet>>& tileSets = listOf(archetype);
      const int n = archetype->BranchCount.GetRandom(*randomSource_);
      if (n <= 0) continue;
      Tile* attach = mainTile;
      for (int j = 0; j < n; ++j) {
        if (tileSets.empty()) break;
        const float depth = BranchShare(j, n);
        Tile* placed = AttachFromTileSets(attach, tileSets, archetype, true, depth);
        if (placed == nullptr && retryFailedTiles) placed = AttachFromTileSets(attach, tileSets, archetype, true, depth);
        if (placed == nullptr) continue;
        RemoveFirst(tileSets, placed->get_TileSet());
        TilePlacement* placement = placed->get_Placement();
        placement->BranchDepth = j;
        placement->NormalizedBranchDepth = depth;
        placed->set_Node(attach->get_Node());
        placed->set_Line(attach->get_Line());
        attach = placement->UnusedDoorways.size() >= 2 ? placed : mainTile;
      }
    }
    // Pass 2: every archetype tries each of its remaining tile sets on a branch tile.
    for (auto& [archetype, tileSets] : working) {
      const int count = static_cast<int>(tileSets.size());
      for (int k = count - 1; k >= 0; --k) {
        Tile* placed = nullptr;
        Tile* from = nullptr;
        int m = 0;
        for (std::size_t j = 0; j < dungeon->get_BranchPathTiles().size(); ++j) {
          m = archetype->BranchCount.GetRandom(*randomSource_);
          from = dungeon->get_BranchPathTiles()[j].get();
          if (from == nullptr) continue;
          placed = AttachFromTileSets(from, tileSets, archetype, true, 1.0f);
          if (placed != nullptr) break;
        }
        if (placed == nullptr) continue;
        RemoveFirst(tileSets, placed->get_TileSet());
        TilePlacement* placement = placed->get_Placement();
        placement->BranchDepth = k;
        placement->NormalizedBranchDepth = BranchShare(k, m);
        placed->set_Node(from->get_Node());
        placed->set_Line(from->get_Line());
      }
    }
    // Pass 3: stop once an archetype has used up its tile sets, or after five cycles.
    const bool exhausted = std::any_of(working.begin(), working.end(), [](const auto& entry) { return entry.second.empty(); });
    ++cycle;
    if (exhausted || cycle == kMaxCycles) break;
  }
}
