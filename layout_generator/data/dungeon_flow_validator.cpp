/*
 * Checks in stages: that a flow is set, then its lines and their archetypes, then its nodes, then
 * the tile sets gathered from both. The order matters, because null archetypes are turned away
 * before GetUsedTileSets is asked for the archetypes' tile sets. Both log methods build their text
 * through Compose, so errors and warnings share one form.
 */
#include "layout_generator/data/dungeon_flow_validator.h"

#include "engine/debug.h"
#include "layout_generator/data/dungeon_flow.h"

namespace {

// Replaces the first {0} only, and a {0} inside the argument is not expanded again. A message
// without a placeholder is used as it is and its argument is dropped.
std::string Compose(const std::string& message, const std::string& argument) {
  std::string text = std::string(DungeonFlowValidator::kLogPrefix) + message;
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, argument);
  return text;
}

}  // namespace

void DungeonFlowValidator::LogError(const std::string& message, const std::string& argument) {
  engine::Debug::LogError(Compose(message, argument));
}

void DungeonFlowValidator::LogWarning(const std::string& message, const std::string& argument) {
  engine::Debug::LogWarning(Compose(message, argument));
}

bool DungeonFlowValidator::Validate() const {
  if (!flow_) {
    LogError("no flow is set");
    return false;
  }
  for (const auto& line : flow_->Lines) {
    if (line->Archetypes.empty()) {
      LogError("a line has no archetype");
      return false;
    }
    for (const auto& archetype : line->Archetypes) {
      if (!archetype) {
        LogError("a line lists a missing archetype");
        return false;
      }
    }
  }
  for (const auto& node : flow_->Nodes) {
    if (node->TileSets.empty()) {
      LogError("node \"{0}\" has no tile set", node->Label);
      return false;
    }
  }
  for (const auto& archetype : flow_->GetStartNode()) {
    if (!archetype) {
      LogError("the flow lists a missing archetype");
      return false;
    }
  }
  for (const auto& tileSet : flow_->GetUsedTileSets()) {
    if (!tileSet) {
      LogError("a missing tile set is used");
      return false;
    }
    if (tileSet->TileWeights.Entries.empty()) {
      LogError("tile set \"{0}\" has no tiles", tileSet->Name);
      return false;
    }
    for (const auto& entry : tileSet->TileWeights.Entries) {
      if (!entry.Value) LogWarning("tile set \"{0}\" has an entry without a prefab", tileSet->Name);
      // One positive weight is enough: main 0 with branch 1 passes silently, main 0 with branch 0
      // is reported. The prefab test above is independent, so one entry can log two warnings.
      if (entry.MainWeight <= 0.0f && entry.BranchWeight <= 0.0f) {
        LogWarning("tile set \"{0}\" has an entry that can never be chosen", tileSet->Name);
      }
    }
  }
  return true;
}
