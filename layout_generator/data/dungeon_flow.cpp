/*
 * Builds and searches a flow: nodes at points, and lines over stretches, of a depth axis from 0 to
 * 1. The flow owns both and gives out plain pointers and references, which Reset makes invalid.
 * The handles instead keep a weak reference to the flow and an index, so they give null once the
 * flow is gone or the index is out of range.
 */
#include "layout_generator/data/dungeon_flow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/debug.h"
#include "engine/text/number_text.h"

// The list holds pointers, so the returned reference stays valid when later nodes make the list
// grow.
FlowNode& DungeonFlow::AddNode() {
  Nodes.push_back(std::make_unique<FlowNode>(this));
  return *Nodes.back();
}

FlowLine& DungeonFlow::AddLine() {
  Lines.push_back(std::make_unique<FlowLine>(this));
  return *Lines.back();
}

void DungeonFlow::Reset() {
  Nodes.clear();
  Lines.clear();
  FlowNode& start = AddNode();
  start.NodeType = FlowNodeType::Start;
  start.Position = 0.0f;
  start.Label = kStartLabel;
  FlowNode& goal = AddNode();
  goal.NodeType = FlowNodeType::Goal;
  goal.Position = 1.0f;
  goal.Label = kGoalLabel;
  FlowLine& line = AddLine();
  line.Position = 0.0f;
  line.Length = 1.0f;
}

FlowLine* DungeonFlow::GetLineAtDepth(float depth) const {
  // NaN stays NaN through the clamp: no line covers it.
  if (depth < 0.0f) depth = 0.0f;
  if (depth > 1.0f) depth = 1.0f;
  if (!Lines.empty()) {
    // The two ends go by list order, not by position, so the lines need to be listed from start to
    // goal. Depth 1 needs this case, as the test below leaves out a line's end.
    if (depth == 0.0f) return Lines.front().get();
    if (depth == 1.0f) return Lines.back().get();
    for (const auto& line : Lines) {
      // The end is excluded: with lines over 0 to 0.5 and 0.5 to 1, depth 0.5 belongs to the
      // second. A gap between lines falls through to the error.
      if (line->Position <= depth && depth < line->Position + line->Length) return line.get();
    }
  }
  engine::Debug::LogError("Layout: no line of the flow covers depth " + engine::ToText(depth) + "; check the line positions and lengths");
  return nullptr;
}

std::vector<std::shared_ptr<DungeonArchetype>> DungeonFlow::GetStartNode() const {
  std::vector<std::shared_ptr<DungeonArchetype>> result;
  for (const auto& line : Lines) result.insert(result.end(), line->Archetypes.begin(), line->Archetypes.end());
  return result;
}

// A tile set used in several places appears once for each use.
std::vector<std::shared_ptr<TileSet>> DungeonFlow::GetUsedTileSets() const {
  std::vector<std::shared_ptr<TileSet>> result;
  for (const auto& node : Nodes) result.insert(result.end(), node->TileSets.begin(), node->TileSets.end());
  for (const auto& line : Lines) {
    for (const auto& archetype : line->Archetypes) {
      if (archetype) result.insert(result.end(), archetype->TileSets.begin(), archetype->TileSets.end());
    }
  }
  return result;
}

int DungeonFlow::IndexOf(const FlowNode* node) const {
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    if (Nodes[i].get() == node) return static_cast<int>(i);
  }
  return -1;
}

int DungeonFlow::IndexOf(const FlowLine* line) const {
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (Lines[i].get() == line) return static_cast<int>(i);
  }
  return -1;
}

FlowNode* FlowNodeHandle::get_Node() const {
  const auto flow = Flow.lock();
  if (!flow || Index < 0 || Index >= static_cast<int>(flow->Nodes.size())) return nullptr;
  return flow->Nodes[static_cast<std::size_t>(Index)].get();
}

void FlowNodeHandle::set_Node(const FlowNode* node) {
  const auto flow = Flow.lock();
  // A node of another flow gives -1, which get_Node reads as no node.
  Index = flow && node != nullptr ? flow->IndexOf(node) : -1;
}

FlowLine* FlowLineHandle::get_Line() const {
  const auto flow = Flow.lock();
  if (!flow || Index < 0 || Index >= static_cast<int>(flow->Lines.size())) return nullptr;
  return flow->Lines[static_cast<std::size_t>(Index)].get();
}

void FlowLineHandle::set_Line(const FlowLine* line) {
  const auto flow = Flow.lock();
  Index = flow && line != nullptr ? flow->IndexOf(line) : -1;
}
