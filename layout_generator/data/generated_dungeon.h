#pragma once
// The result of a generation, kept on the generator's root object: the placed tiles
// (all, main path, branches), the joined doorway pairs and the layout graph.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/read_only_view.h"
#include "layout_generator/data/tile.h"

class DungeonFlow;
class DungeonGenerator;
class RandomStream;
class TileNode;

struct DoorwayConnection {
  DoorwayConnection(Doorway* a, Doorway* b) : A(a), B(b) {}
  Doorway* get_A() const { return A.get(); }
  void set_A(Doorway* a) { A = engine::Ref<Doorway>(a); }
  Doorway* get_B() const { return B.get(); }
  void set_B(Doorway* b) { B = engine::Ref<Doorway>(b); }

  // A was attached to; B belongs to the tile that was attached (or, for coincident
  // doorways, B was met second).
  engine::Ref<Doorway> A;
  engine::Ref<Doorway> B;
};

class DoorLink {
 public:
  DoorLink(TileNode* nodeA, TileNode* nodeB, Doorway* doorwayA, Doorway* doorwayB);
  TileNode* NodeA;
  TileNode* NodeB;
  engine::Ref<Doorway> DoorwayA;
  engine::Ref<Doorway> DoorwayB;
};

class TileNode {
 public:
  explicit TileNode(Tile* tile) : Tile_(tile) {}
  Tile* get_Tile() const { return Tile_.get(); }
  void set_Tile(Tile* tile) { Tile_ = engine::Ref<Tile>(tile); }
  void AddLink(DoorLink* link) { Links.push_back(link); }

  // Links touching this node, in the order they were made (owned by the graph).
  std::vector<DoorLink*> Links;

 private:
  engine::Ref<Tile> Tile_;
};

class GeneratedDungeon;

// A node per tile and a link per joined pair; the graph owns both.
class DungeonGraph {
 public:
  explicit DungeonGraph(const GeneratedDungeon& result);
  std::vector<std::unique_ptr<TileNode>> Nodes;
  std::vector<std::unique_ptr<DoorLink>> Links;
};

class GeneratedDungeon final : public engine::Component {
 public:
  GeneratedDungeon() = default;
  // The result is a record of one house: a copy starts empty.
  GeneratedDungeon(const GeneratedDungeon& other) : engine::Component(other) {}

  const std::shared_ptr<DungeonFlow>& get_Flow() const { return flow_; }
  void set_Flow(std::shared_ptr<DungeonFlow> flow) { flow_ = std::move(flow); }
  // Read-only windows onto the lists, made anew by RefreshViews.
  ReadOnlyView<engine::Ref<Tile>> get_AllTiles() const { return allView_; }
  ReadOnlyView<engine::Ref<Tile>> get_MainPathTiles() const { return mainView_; }
  ReadOnlyView<engine::Ref<Tile>> get_BranchPathTiles() const { return branchView_; }
  ReadOnlyView<DoorwayConnection> get_Connections() const { return connectionView_; }
  DungeonGraph* get_Graph() const { return graph_.get(); }
  void set_Graph(std::unique_ptr<DungeonGraph> graph) { graph_ = std::move(graph); }

  // First in every attempt: takes the generator's flow; the views show nothing until
  // they are refreshed.
  void PreGenerate(const DungeonGenerator& generator);
  // Destroys the previous house's tiles at once and empties the lists.
  void Clear();
  void AddTile(Tile& tile);
  // Joins two doorways, with a door object drawn from a's door prefabs (else b's).
  void MakeConnection(Doorway& a, Doorway& b, RandomStream& random);
  void BuildGraph();
  void RefreshViews();

 private:
  std::shared_ptr<DungeonFlow> flow_;
  std::vector<engine::Ref<Tile>> allTiles_;
  std::vector<engine::Ref<Tile>> mainPathTiles_;
  std::vector<engine::Ref<Tile>> branchTiles_;
  std::vector<DoorwayConnection> connections_;
  ReadOnlyView<engine::Ref<Tile>> allView_;
  ReadOnlyView<engine::Ref<Tile>> mainView_;
  ReadOnlyView<engine::Ref<Tile>> branchView_;
  ReadOnlyView<DoorwayConnection> connectionView_;
  std::unique_ptr<DungeonGraph> graph_;
};
