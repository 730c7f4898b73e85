#pragma once
// The level records of the collection phase, read from a level file under
// assets/levels/: the house's rooms and flow for the generator, the fixed house variants
// (rooms placed by the file), the house prefab around them and the player prefabs. The
// records are built once per run into inactive templates kept across scenes, and the
// item templates are given their look in the house (mesh, highlight, reach trigger).
//
// The level file (JSON):
//   { "rooms": "house/rooms", "flow": "house/house_flow", "itemSpotsPerRoom": 3,
//     "players": [ { "name": "Ted", "colour": [r, g, b] } ],
//     "variants": [ [ { "room": "porch", "at": [x, z], "turn": 90 } ] ] }
// The start room of the flow holds the character's spawn spot, its goal room the
// drop-off; every other room holds item spots meant for the catalogue's pickable items
// in turn.
//
// A level with a house of its own names no flow and no variants but the house's rooms
// (placed as a variant's), its zones (floor markings the character walks into, each a
// `MarkerTween` under its name) and its items (copies of the catalogue's, optionally
// under an object name of their own):
//   { "rooms": "house/rooms", "players": [ ... ],
//     "house": [ { "room": "porch", "at": [0, 0] } ],
//     "zones": [ { "name": "ZoneName", "at": [x, z], "radius": 1.2 } ],
//     "items": [ { "id": "soup", "name": "ObjectName", "at": [x, z], "turn": 0 } ] }
#include <memory>
#include <string>
#include <string_view>

#include "engine/static_reset.h"
#include "framework/s_level_data.h"

class DungeonFlow;
class TileLibrary;

class LevelRecord {
 public:
  static constexpr std::string_view kHouseLevelAsset = "levels/house";
  static constexpr std::string_view kTutorialLevelAsset = "levels/tutorial";
  static constexpr int kMaxFixedObjects = 64;
  static constexpr float kMaxZoneRadius = 8.0f;
  static constexpr int kMaxVariants = 16;
  static constexpr int kMaxRoomsPerVariant = 64;
  static constexpr int kMaxItemSpotsPerRoom = 8;
  static constexpr std::string_view kStartRoom = "porch";
  static constexpr std::string_view kGoalRoom = "shelter";

  // Reads the room and flow assets: the flow, or null with `error` set.
  static std::shared_ptr<DungeonFlow> ReadHouse(std::string_view roomsAsset, std::string_view flowAsset,
                                                TileLibrary& library, std::string& error);
  // The record of a level file, built on first use; null (with an error logged) when the
  // file or what it names does not read.
  static const SLevelData* Load(std::string_view asset);
  // The level file of a game mode: the guided first level (mode 1) has its own house.
  static std::string_view AssetForMode(int modeType);
  // Forgets the records (a new run, or a test).
  static void Reset();
};

inline const bool kLevelRecordResetRegistered = (engine::StaticReset::Register(&LevelRecord::Reset), true);
