#pragma once
// The component on the root object of a tile prefab (a room or corridor), and the
// record the generator keeps for it once placed.
#include <memory>
#include <optional>

#include "engine/component.h"
#include "layout_generator/data/dungeon_flow.h"

class TilePlacement;

class Tile final : public engine::Component {
 public:
  Tile() = default;
  // A copy is a new, unplaced tile: the placement record belongs to one instance.
  Tile(const Tile& other)
      : engine::Component(other), MayRotate(other.MayRotate), archetype_(other.archetype_), tileSet_(other.tileSet_),
        node_(other.node_), line_(other.line_) {}

  // False: the tile only attaches through a doorway that already faces the right way.
  bool MayRotate = true;

  TilePlacement* get_Placement() const { return placement_.get(); }
  void set_Placement(std::shared_ptr<TilePlacement> placement) { placement_ = std::move(placement); }
  const std::shared_ptr<DungeonArchetype>& get_Archetype() const { return archetype_; }
  void set_Archetype(std::shared_ptr<DungeonArchetype> archetype) { archetype_ = std::move(archetype); }
  const std::shared_ptr<TileSet>& get_TileSet() const { return tileSet_; }
  void set_TileSet(std::shared_ptr<TileSet> tileSet) { tileSet_ = std::move(tileSet); }

  // The flow node this tile stands for, stored by index in the node's own flow.
  FlowNode* get_Node() const { return node_ ? node_->get_Node() : nullptr; }
  void set_Node(const FlowNode* node);
  FlowLine* get_Line() const { return line_ ? line_->get_Line() : nullptr; }
  void set_Line(const FlowLine* line);

 private:
  std::shared_ptr<TilePlacement> placement_;
  std::shared_ptr<DungeonArchetype> archetype_;
  std::shared_ptr<TileSet> tileSet_;
  std::optional<FlowNodeHandle> node_;
  std::optional<FlowLineHandle> line_;
};
