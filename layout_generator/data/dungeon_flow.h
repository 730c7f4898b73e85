#pragma once
// A house as the designer describes it: nodes (fixed rooms at points of one normalised
// axis from the entrance, 0, to the goal, 1) and lines (the stretches between them, each
// offering archetypes). Nodes and lines belong to their flow; archetypes, tile sets and
// the key catalogue are shared assets.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout_generator/data/key_catalogue.h"
#include "layout_generator/data/seeded_range.h"
#include "layout_generator/data/tile_set.h"

class DungeonFlow;

enum class FlowNodeType : std::int32_t { Normal = 0, Start = 1, Goal = 2 };

// Which doorways of a node's tile may take its locks.
enum LockPlacementFlags : std::int32_t { kLockEntrance = 1, kLockExit = 2 };

struct KeyLockRule {
  std::int32_t Id = 0;
  SeededIntRange Range{0, 1};
};

class FlowNode {
 public:
  explicit FlowNode(DungeonFlow* flow) : Flow(flow) {}

  DungeonFlow* Flow;
  std::vector<std::shared_ptr<TileSet>> TileSets;
  FlowNodeType NodeType = FlowNodeType::Normal;
  float Position = 0.0f;
  std::string Label;
  std::vector<KeyLockRule> Keys;
  std::vector<KeyLockRule> Locks;
  std::int32_t LockPlacement = 0;
};

class FlowLine {
 public:
  explicit FlowLine(DungeonFlow* flow) : Flow(flow) {}

  DungeonFlow* Flow;
  std::vector<std::shared_ptr<DungeonArchetype>> Archetypes;
  float Position = 0.0f;
  float Length = 0.0f;
  std::vector<KeyLockRule> Keys;
  std::vector<KeyLockRule> Locks;
};

class DungeonFlow : public std::enable_shared_from_this<DungeonFlow> {
 public:
  static constexpr const char* kStartLabel = "Start";
  static constexpr const char* kGoalLabel = "Goal";

  // Flows are shared: placed tiles refer back to them through handles.
  static std::shared_ptr<DungeonFlow> Create() { return std::shared_ptr<DungeonFlow>(new DungeonFlow()); }

  std::string Name;
  SeededIntRange Length{5, 10};
  std::vector<std::int32_t> GlobalPropIds;
  std::vector<SeededIntRange> GlobalPropRanges;
  std::shared_ptr<::KeyCatalogue> KeyCatalogue;
  float DoorwayConnectionChance = 0.0f;
  std::vector<std::unique_ptr<FlowNode>> Nodes;
  std::vector<std::unique_ptr<FlowLine>> Lines;

  FlowNode& AddNode();
  FlowLine& AddLine();

  // The default graph: a start node at 0, a goal node at 1 and one line over [0, 1).
  void Reset();
  // The line covering the depth (clamped to 0..1; exactly 0 and 1 give the first and the
  // last line), or null with an error log.
  FlowLine* GetLineAtDepth(float depth) const;
  // Every archetype of every line, in line order; duplicates and null entries stay.
  std::vector<std::shared_ptr<DungeonArchetype>> GetStartNode() const;
  // The tile sets of every node, then those of every archetype of every line.
  std::vector<std::shared_ptr<TileSet>> GetUsedTileSets() const;

  int IndexOf(const FlowNode* node) const;
  int IndexOf(const FlowLine* line) const;

 private:
  DungeonFlow() = default;
};

// A node or line of a flow by its position in the flow's list. A handle keeps its index
// when the lists change later; an index outside the list (-1 for an element that was not
// in the flow) resolves to none.
struct FlowElementHandle {
  std::weak_ptr<DungeonFlow> Flow;
  std::int32_t Index = -1;
  std::shared_ptr<DungeonFlow> get_Flow() const { return Flow.lock(); }
};

struct FlowNodeHandle : FlowElementHandle {
  FlowNodeHandle() = default;
  FlowNodeHandle(const std::shared_ptr<DungeonFlow>& flow, const FlowNode* node) { Flow = flow; set_Node(node); }
  FlowNode* get_Node() const;
  void set_Node(const FlowNode* node);
};

struct FlowLineHandle : FlowElementHandle {
  FlowLineHandle() = default;
  FlowLineHandle(const std::shared_ptr<DungeonFlow>& flow, const FlowLine* line) { Flow = flow; set_Line(line); }
  FlowLine* get_Line() const;
  void set_Line(const FlowLine* line);
};
