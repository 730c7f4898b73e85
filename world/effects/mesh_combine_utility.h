#pragma once
// Merges the meshes of static scene objects into a few new objects, one per material and
// batch of at most 65,536 vertices, optionally per grid cell of world position. The
// sources are destroyed or kept with their renderers off; a record lets a result be undone.
// Program-wide state: every result root made (numbered in order), the records, and the
// holder object the roots sit under.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"

enum class CombineGridMode : int { XZ = 0, XYZ = 1 };

class MeshCombineUtility {
 public:
  static constexpr int kMaxBatchVertices = 65536;

  // Collects the active objects carrying `tag` and those on a layer of `layerMask` (an
  // object matching both once, where it first appears), then combines them.
  static engine::GameObject* CombineByTagAndLayer(int layerMask, bool combineByTag, const std::string& tag,
                                                  bool combineByLayer, bool destroySources, bool keepRecord,
                                                  bool useGrid, int gridMode, float cellSize);
  // Null, with a warning, for an empty list.
  static engine::GameObject* Combine(const std::vector<engine::GameObject*>& objects, bool destroySources,
                                     bool keepRecord, bool useGrid, int gridMode, float cellSize);
  static engine::GameObject* CombineGroup(const std::vector<engine::GameObject*>& objects, bool destroySources,
                                          bool isGridCell);
  static engine::GameObject* CreateResultRoot();
  static void Uncombine(engine::GameObject* result);

  static bool IsInLayerMask(int layer, int mask);
  static int CellIndex(float coordinate, float cellSize);
  static void AttachTo(engine::GameObject* child, engine::GameObject* parent);
  static void AttachTransform(engine::Transform* child, engine::Transform* parent);

  static engine::GameObject* get_Holder() { return holder_.get(); }
  static void set_Holder(engine::GameObject* holder) { holder_ = holder; }
  static const std::vector<engine::Ref<engine::GameObject>>& get_ResultRoots() { return resultRoots_; }
  // Result object to the sources combined into it (by instance id, as the objects may go).
  static bool HasRecord(const engine::GameObject* result);
  static bool get_AnyRecord() { return recordsMade_; }
  static void Reset();

 private:
  inline static std::vector<engine::Ref<engine::GameObject>> resultRoots_;
  inline static std::unordered_map<int, std::vector<engine::Ref<engine::GameObject>>> records_;
  inline static bool recordsMade_ = false;
  inline static engine::Ref<engine::GameObject> holder_;
};
