// The finishing pass: activate the tiles, join coincident doorways, fix the normalised
// depths, drop the doorways' conditional objects, build the graph, place locks and keys,
// run the props, keep the drawn number of global props, count, and destroy the proxies.
#include <algorithm>
#include <vector>

#include "engine/transform.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/dungeon_flow.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/props.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_placement.h"

namespace {
// Doorways closer than this (squared distance) stand at the same place.
constexpr float kCoincidentSqr = 1e-5f;
}  // namespace

// The order matters: the doorway joins settle which doorways are in use before FinaliseDoorways
// runs, the normalised path depths are set on the tiles before AssignLocksAndKeys compares them,
// and the global props come after the ordinary props, which may destroy objects.
void DungeonGenerator::FinishHouse() {
  SetStatus(GenerationStatus::Finishing);
  GeneratedDungeon* dungeon = currentDungeon_.get();
  const std::vector<engine::Ref<Tile>> allTiles(dungeon->get_AllTiles().begin(), dungeon->get_AllTiles().end());
  for (const auto& tile : allTiles) {
    if (Tile* live = tile.get()) live->gameObject()->SetActive(true);
  }
  const int mainCount = static_cast<int>(dungeon->get_MainPathTiles().size());
  // A branch's first tile has BranchDepth 0, so 0 stands both for no branches and for branches one
  // tile long.
  int deepest = 0;
  for (const auto& tile : dungeon->get_BranchPathTiles()) {
    if (const Tile* live = tile.get(); live != nullptr && live->get_Placement() != nullptr) {
      deepest = std::max(deepest, live->get_Placement()->BranchDepth);
    }
  }
  // An analysis run skips all of this, random draws included, and goes straight to the counts and
  // the proxies.
  if (!IsAnalysisRun) {
    JoinCoincidentDoorways(Flow->DoorwayConnectionChance);
    // With 5 main tiles, PathDepth 2 becomes 2 / 4 = 0.5. A branch tile takes the PathDepth of the
    // tile it hangs from, so a whole branch shares the value of its main tile.
    for (const auto& tile : allTiles) {
      Tile* live = tile.get();
      TilePlacement* placement = live != nullptr ? live->get_Placement() : nullptr;
      if (placement == nullptr) continue;
      // A one-tile main path has no span to divide: its depths are 0.
      placement->NormalizedPathDepth =
          mainCount > 1 ? static_cast<float>(placement->PathDepth) / static_cast<float>(mainCount - 1) : 0.0f;
      placement->FinaliseDoorways();
    }
    dungeon->BuildGraph();
    AssignLocksAndKeys();
    for (const auto& tile : allTiles) {
      Tile* live = tile.get();
      if (live == nullptr) continue;
      std::vector<engine::Ref<PropComponent>> props;
      for (PropComponent* prop : live->gameObject()->GetComponentsInChildren<PropComponent>(false)) props.emplace_back(prop);
      // A prop may destroy objects that carry later props: those are skipped.
      for (const auto& prop : props) {
        // Tested again for each prop, as an earlier one may have destroyed the tile that live
        // points to.
        if (PropComponent* liveProp = prop.get(); liveProp != nullptr && tile.get() != nullptr) liveProp->Process(*randomSource_, *live);
      }
    }
    ApplyGlobalProps();
  }
  stats_.SetTileCounts(mainCount, static_cast<int>(dungeon->get_BranchPathTiles().size()), deepest);
  DestroyTileProxies();
}

void DungeonGenerator::JoinCoincidentDoorways(float chance) {
  // Leaving here takes no draw, so a chance of 0 does not shift the later random results.
  if (chance <= 0.0f) return;
  engine::GameObject* root = RootObject.get();
  if (root == nullptr) return;
  const std::vector<Doorway*> doorways = root->GetComponentsInChildren<Doorway>(false);
  std::vector<const Doorway*> visited;
  const auto isUsed = [](const Doorway* doorway) {
    const Tile* tile = doorway->get_Tile();
    const TilePlacement* placement = tile != nullptr ? tile->get_Placement() : nullptr;
    if (placement == nullptr) return false;
    const engine::Ref<Doorway> handle(const_cast<Doorway*>(doorway));
    return std::find(placement->UsedDoorways.begin(), placement->UsedDoorways.end(), handle) != placement->UsedDoorways.end();
  };
  for (Doorway* a : doorways) {
    for (Doorway* b : doorways) {
      if (b == a || b->get_Tile() == a->get_Tile()) continue;
      // Doorways that have had their turn as a are passed over, so a pair gets at most one draw:
      // with doorways 1, 2 and 3, doorway 2 is tried against 3 only.
      if (std::find(visited.begin(), visited.end(), b) != visited.end()) continue;
      // The limit is squared: about 0.0032 units of real distance.
      if ((a->transform()->position() - b->transform()->position()).sqrMagnitude() >= kCoincidentSqr) continue;
      // Doorways already joined (to each other or elsewhere) stay as they are: joining
      // them again would record a second connection and place a second door. Skipping
      // them costs no draw.
      if (isUsed(a) || isUsed(b)) continue;
      const double d = randomSource_->NextDouble();
      if (static_cast<double>(chance) > d) currentDungeon_->MakeConnection(*a, *b, *randomSource_);
    }
    visited.push_back(a);
  }
}

void DungeonGenerator::ApplyGlobalProps() {
  // Groups keep the order in which the tiles bring them up, since the draws below follow it and a
  // seed repeats its result only if that order does.
  std::vector<std::pair<std::int32_t, WeightedObjectTable>> groups;
  // The returned reference holds only until a new id is added, which may move the tables; the
  // caller uses it at once.
  const auto tableOf = [&groups](std::int32_t id) -> WeightedObjectTable& {
    for (auto& [group, table] : groups) {
      if (group == id) return table;
    }
    groups.emplace_back(id, WeightedObjectTable());
    return groups.back().second;
  };
  for (const auto& tile : currentDungeon_->get_AllTiles()) {
    const Tile* live = tile.get();
    const TilePlacement* placement = live != nullptr ? live->get_Placement() : nullptr;
    if (placement == nullptr) continue;
    for (GlobalProp* prop : live->gameObject()->GetComponentsInChildren<GlobalProp>(false)) {
      const float weight = (placement->IsOnMainPath ? prop->MainWeight : prop->BranchWeight) *
                           (prop->DepthCurve ? prop->DepthCurve->Evaluate(placement->get_NormalizedDepth()) : 1.0f);
      // The weight already takes in path and depth, so it is stored as the main-path weight, and
      // the draws below ask for the main path at depth 0.
      tableOf(prop->PropId).Entries.emplace_back(prop->gameObject(), weight, 0.0f);
    }
  }
  // Everything goes off first, so a group the flow does not list, or lists without a range, stays
  // hidden.
  for (auto& [group, table] : groups) {
    for (const auto& entry : table.Entries) {
      if (engine::GameObject* object = entry.Value.get()) object->SetActive(false);
    }
  }
  for (auto& [group, table] : groups) {
    const auto listed = std::find(Flow->GlobalPropIds.begin(), Flow->GlobalPropIds.end(), group);
    const std::size_t i = static_cast<std::size_t>(listed - Flow->GlobalPropIds.begin());
    if (listed == Flow->GlobalPropIds.end() || i >= Flow->GlobalPropRanges.size()) continue;
    WeightedObjectTable copy = table.Clone();
    // A draw of 5 for a group of 3 props gives 3, and a negative draw gives 0.
    const int count = std::clamp(Flow->GlobalPropRanges[i].GetRandom(*randomSource_), 0, static_cast<int>(copy.Entries.size()));
    for (int k = 0; k < count; ++k) {
      if (engine::GameObject* object = copy.GetRandom(*randomSource_, true, true, 0.0f)) object->SetActive(true);
    }
  }
}
