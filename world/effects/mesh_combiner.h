#pragma once
// The scene side of mesh combining: its settings, a combine when it starts (when asked
// for), and its own object as the parent of everything the utility makes.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "world/effects/mesh_combine_utility.h"

class MeshCombiner : public engine::Behaviour {
 public:
  bool combineByLayer = false;
  bool combineByTag = false;
  int layerMask = 0;
  std::string tag;
  bool destroySources = false;
  bool keepRecord = false;
  bool useGrid = false;
  int gridMode = 0;
  float cellSize = 0.0f;
  bool combineOnStart = false;

  static MeshCombiner* get_Instance() { return instance_.get(); }
  static void set_Instance(MeshCombiner* value) { instance_ = value; }

  void Awake() override;
  void Start() override;
  engine::GameObject* Combine();
  engine::GameObject* CombineObjects(const std::vector<engine::GameObject*>& objects);
  void Uncombine(engine::GameObject* result);

 private:
  inline static engine::Ref<MeshCombiner> instance_;
};
