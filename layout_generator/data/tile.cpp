/*
 * Turns raw node and line pointers into handles that carry a shared pointer to their flow, which
 * must itself be owned by one.
 */
#include "layout_generator/data/tile.h"

#include "layout_generator/data/tile_placement.h"

void Tile::set_Node(const FlowNode* node) {
  if (node == nullptr || node->Flow == nullptr) {
    node_.reset();
    return;
  }
  node_ = FlowNodeHandle(node->Flow->shared_from_this(), node);
}

void Tile::set_Line(const FlowLine* line) {
  if (line == nullptr || line->Flow == nullptr) {
    line_.reset();
    return;
  }
  line_ = FlowLineHandle(line->Flow->shared_from_this(), line);
}
