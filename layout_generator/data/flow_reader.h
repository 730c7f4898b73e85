#pragma once
// Reads a flow with its tile sets and archetypes from a data description; tile prefabs
// are named and found through the caller's lookup (a TileLibrary, say).
//
// The description (JSON):
//   { "name": "house", "length": [6, 6], "doorwayConnectionChance": 0,
//     "globalProps": [ { "id": 7, "count": [1, 2] } ],
//     "tileSets": { "rooms": { "tiles": [ { "tile": "hall", "main": 1, "branch": 1 } ] } },
//     "archetypes": { "house": { "tileSets": ["rooms"], "branchCount": [2, 2] } },
//     "nodes": [ { "label": "Entrance", "type": "start", "position": 0, "tileSets": ["rooms"] } ],
//     "lines": [ { "position": 0, "length": 1, "archetypes": ["house"] } ] }
// Node types are "normal", "start" and "goal". Every name must be defined; "main" and
// "branch" weights default to 1.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/game_object.h"

class DungeonFlow;

namespace FlowReader {

using TileLookup = std::function<engine::GameObject*(std::string_view name)>;

inline constexpr std::size_t kMaxEntries = 1024;

// The flow, or null with `error` set.
std::shared_ptr<DungeonFlow> Read(std::string_view json, const TileLookup& tiles, std::string& error);

}  // namespace FlowReader
