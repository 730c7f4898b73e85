/*
 * Passes the component's own settings on to the static combine utility, which does the work. Awake
 * names this object as the holder before Start can combine, so a combine at start already has a
 * parent for its results.
 */
#include "world/effects/mesh_combiner.h"

void MeshCombiner::Awake() {
  instance_ = this;
  MeshCombineUtility::set_Holder(gameObject());
}

void MeshCombiner::Start() {
  if (combineOnStart) Combine();
}

engine::GameObject* MeshCombiner::Combine() {
  return MeshCombineUtility::CombineByTagAndLayer(layerMask, combineByTag, tag, combineByLayer, destroySources,
                                                  keepRecord, useGrid, gridMode, cellSize);
}

engine::GameObject* MeshCombiner::CombineObjects(const std::vector<engine::GameObject*>& objects) {
  return MeshCombineUtility::Combine(objects, destroySources, keepRecord, useGrid, gridMode, cellSize);
}

void MeshCombiner::Uncombine(engine::GameObject* result) { MeshCombineUtility::Uncombine(result); }
