/*
 * Turns JSON text into a DungeonFlow and stops at the first problem it detects, leaving one
 * message in the caller's error text and returning null. Tile sets are built first, then
 * archetypes, then nodes and lines, because names are resolved on the spot against the maps filled
 * so far. The helpers test a value's kind before they read it. Whether the flow can be generated
 * is a separate question, left to DungeonFlowValidator. Keys that are not looked up are ignored.
 */
#include "layout_generator/data/flow_reader.h"

#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "layout_generator/data/dungeon_flow.h"

using nlohmann::json;

namespace {

// Serves a single document: the maps collect the names defined so far, and the references point at
// the caller's lookup and error text, so an instance must not outlive them.
class Reader {
 public:
  Reader(const FlowReader::TileLookup& tiles, std::string& error) : tiles_(tiles), error_(error) {}

  // A half-built flow does not reach the caller: on failure the local pointer is dropped together
  // with the nodes and lines already added.
  std::shared_ptr<DungeonFlow> Read(const json& document) {
    if (!document.is_object()) return Fail("the flow description is not a JSON object");
    auto flow = DungeonFlow::Create();
    // On a const json, operator[] with an absent key is undefined behaviour, so contains comes
    // first here and below.
    if (document.contains("name")) {
      if (!document["name"].is_string()) return Fail("name must be a text");
      flow->Name = document["name"].get<std::string>();
    }
    if (!document.contains("length") || !Range(document["length"], flow->Length)) return Fail("length must be [min, max]");
    // Number stores the value before the bounds are tested: 1.5 lands in the flow and then fails,
    // which has no effect because that flow is discarded. Without the key the field keeps its
    // default of 0.
    if (document.contains("doorwayConnectionChance") &&
        (!Number(document["doorwayConnectionChance"], flow->DoorwayConnectionChance) || flow->DoorwayConnectionChance < 0.0f ||
         flow->DoorwayConnectionChance > 1.0f)) {
      return Fail("doorwayConnectionChance must be a number 0..1");
    }
    if (document.contains("globalProps")) {
      const json& props = document["globalProps"];
      if (!List(props)) return Fail("globalProps must be a list");
      for (const json& prop : props) {
        SeededIntRange count;
        if (!prop.is_object() || !prop.contains("id") || !Integer(prop["id"]) || !prop.contains("count") || !Range(prop["count"], count)) {
          return Fail("a global prop needs an id and a count");
        }
        // The id and its range are pushed together, so the same index in both lists describes one
        // prop. A repeated id gives a second pair; nothing is merged.
        flow->GlobalPropIds.push_back(static_cast<std::int32_t>(prop["id"].get<long long>()));
        flow->GlobalPropRanges.push_back(count);
      }
    }
    if (!document.contains("tileSets") || !document["tileSets"].is_object() || document["tileSets"].size() > FlowReader::kMaxEntries) {
      return Fail("tileSets must be an object of named tile sets");
    }
    for (const auto& [name, set] : document["tileSets"].items()) {
      if (!TileSetFrom(name, set)) return nullptr;
    }
    if (document.contains("archetypes")) {
      if (!document["archetypes"].is_object() || document["archetypes"].size() > FlowReader::kMaxEntries) return Fail("archetypes must be an object");
      for (const auto& [name, archetype] : document["archetypes"].items()) {
        if (!ArchetypeFrom(name, archetype)) return nullptr;
      }
    }
    if (!document.contains("nodes") || !List(document["nodes"])) return Fail("nodes must be a list");
    for (const json& node : document["nodes"]) {
      if (!NodeFrom(node, flow->AddNode())) return nullptr;
    }
    if (!document.contains("lines") || !List(document["lines"])) return Fail("lines must be a list");
    for (const json& line : document["lines"]) {
      if (!LineFrom(line, flow->AddLine())) return nullptr;
    }
    return flow;
  }

 private:
  // Returns nullptr so that Read can pass it on as a null flow; NodeFrom and LineFrom cast it to
  // bool, which gives false.
  std::nullptr_t Fail(const std::string& message) {
    error_ = message;
    return nullptr;
  }
  static bool List(const json& value) { return value.is_array() && value.size() <= FlowReader::kMaxEntries; }
  // The bounds are half the 32-bit range, -1073741824 to 1073741823, so the callers' casts to
  // int32 lose nothing. A number written as 5.0 is a float to the parser and is refused.
  static bool Integer(const json& value) {
    if (!value.is_number_integer()) return false;
    const long long number = value.get<long long>();
    return number >= std::numeric_limits<std::int32_t>::min() / 2 && number <= std::numeric_limits<std::int32_t>::max() / 2;
  }
  // Takes whole numbers as well as fractions, up to 1000000 either side of zero, and leaves out
  // untouched on failure.
  static bool Number(const json& value, float& out) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > 1e6) return false;
    out = static_cast<float>(number);
    return true;
  }
  static bool Range(const json& value, SeededIntRange& out) {
    if (!value.is_array() || value.size() != 2 || !Integer(value[0]) || !Integer(value[1])) return false;
    out = SeededIntRange(static_cast<std::int32_t>(value[0].get<long long>()), static_cast<std::int32_t>(value[1].get<long long>()));
    return true;
  }
  bool Names(const json& value, const char* what, std::vector<std::string>& out) {
    if (!List(value)) {
      error_ = std::string(what) + " must be a list of names";
      return false;
    }
    for (const json& name : value) {
      if (!name.is_string()) {
        error_ = std::string(what) + " must be a list of names";
        return false;
      }
      out.push_back(name.get<std::string>());
    }
    return true;
  }
  // Appends shared pointers, so everything that names a set refers to the same TileSet, and a name
  // listed twice is added twice. An unknown name fails after the earlier ones were appended; the
  // callers then give up the whole read.
  bool TileSetsNamed(const json& value, std::vector<std::shared_ptr<TileSet>>& out) {
    std::vector<std::string> names;
    if (!Names(value, "tileSets", names)) return false;
    for (const std::string& name : names) {
      const auto found = tileSets_.find(name);
      if (found == tileSets_.end()) {
        error_ = "no tile set \"" + name + "\"";
        return false;
      }
      out.push_back(found->second);
    }
    return true;
  }
  bool TileSetFrom(const std::string& name, const json& set) {
    auto tileSet = std::make_shared<TileSet>();
    tileSet->Name = name;
    if (!set.is_object() || !set.contains("tiles") || !List(set["tiles"])) {
      error_ = "tile set \"" + name + "\" needs a list of tiles";
      return false;
    }
    for (const json& entry : set["tiles"]) {
      if (!entry.is_object() || !entry.contains("tile") || !entry["tile"].is_string()) {
        error_ = "tile set \"" + name + "\": an entry needs a tile";
        return false;
      }
      const std::string tile = entry["tile"].get<std::string>();
      engine::GameObject* prefab = tiles_ ? tiles_(tile) : nullptr;
      if (prefab == nullptr) {
        error_ = "tile set \"" + name + "\": no tile \"" + tile + "\"";
        return false;
      }
      WeightedObjectEntry weighted(prefab);
      // An absent weight skips Number and keeps the entry's default, so giving only "main": 0
      // changes the main weight and leaves the branch weight alone.
      if ((entry.contains("main") && !Number(entry["main"], weighted.MainWeight)) ||
          (entry.contains("branch") && !Number(entry["branch"], weighted.BranchWeight))) {
        error_ = "tile set \"" + name + "\": weights must be numbers";
        return false;
      }
      tileSet->TileWeights.Entries.push_back(weighted);
    }
    // Registered only after all entries are read, so a half-filled set cannot be found by name. An
    // empty tile list gets this far and is rejected later by Validate.
    tileSets_[name] = tileSet;
    return true;
  }
  bool ArchetypeFrom(const std::string& name, const json& value) {
    auto archetype = std::make_shared<DungeonArchetype>();
    archetype->Name = name;
    if (!value.is_object() || !value.contains("tileSets") || !TileSetsNamed(value["tileSets"], archetype->TileSets)) {
      // TileSetsNamed may already have said which name is unknown; the general text is used only
      // when nothing was set, as when the key is absent.
      if (error_.empty()) error_ = "archetype \"" + name + "\" needs tile sets";
      return false;
    }
    if (value.contains("branchCount") && !Range(value["branchCount"], archetype->BranchCount)) {
      error_ = "archetype \"" + name + "\": branchCount must be [min, max]";
      return false;
    }
    archetypes_[name] = archetype;
    return true;
  }
  bool NodeFrom(const json& value, FlowNode& node) {
    if (!value.is_object()) return static_cast<bool>(Fail("a node must be an object"));
    if (value.contains("label")) {
      if (!value["label"].is_string()) return static_cast<bool>(Fail("a node's label must be a text"));
      node.Label = value["label"].get<std::string>();
    }
    if (value.contains("type")) {
      const std::string type = value["type"].is_string() ? value["type"].get<std::string>() : std::string();
      if (type == "normal") {
        node.NodeType = FlowNodeType::Normal;
      } else if (type == "start") {
        node.NodeType = FlowNodeType::Start;
      } else if (type == "goal") {
        node.NodeType = FlowNodeType::Goal;
      } else {
        return static_cast<bool>(Fail("a node's type must be normal, start or goal"));
      }
    }
    if (!value.contains("position") || !Number(value["position"], node.Position)) return static_cast<bool>(Fail("a node needs a position"));
    if (!value.contains("tileSets") || !TileSetsNamed(value["tileSets"], node.TileSets)) {
      if (error_.empty()) error_ = "a node needs tile sets";
      return false;
    }
    return true;
  }
  bool LineFrom(const json& value, FlowLine& line) {
    if (!value.is_object() || !value.contains("position") || !Number(value["position"], line.Position) ||
        !value.contains("length") || !Number(value["length"], line.Length)) {
      return static_cast<bool>(Fail("a line needs a position and a length"));
    }
    std::vector<std::string> names;
    if (!value.contains("archetypes") || !Names(value["archetypes"], "archetypes", names)) {
      if (error_.empty()) error_ = "a line needs archetypes";
      return false;
    }
    // An empty name list is accepted and leaves the line without archetypes, which Validate
    // rejects.
    for (const std::string& name : names) {
      const auto found = archetypes_.find(name);
      if (found == archetypes_.end()) return static_cast<bool>(Fail("no archetype \"" + name + "\""));
      line.Archetypes.push_back(found->second);
    }
    return true;
  }

  const FlowReader::TileLookup& tiles_;
  std::string& error_;
  std::map<std::string, std::shared_ptr<TileSet>> tileSets_;
  std::map<std::string, std::shared_ptr<DungeonArchetype>> archetypes_;
};

}  // namespace

namespace FlowReader {

std::shared_ptr<DungeonFlow> Read(std::string_view text, const TileLookup& tiles, std::string& error) {
  // Must come first: the archetype, node and line readers take a non-empty error as a message
  // already set and keep it.
  error.clear();
  // The last argument turns parse exceptions off, so malformed text comes back as a discarded
  // value.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) {
    error = "the flow description is not JSON";
    return nullptr;
  }
  return Reader(tiles, error).Read(document);
}

}  // namespace FlowReader
