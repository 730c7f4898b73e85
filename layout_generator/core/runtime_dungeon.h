#pragma once
// The scene component through which a level holds its generator and, by default,
// generates when it starts.
#include <memory>

#include "engine/behaviour.h"
#include "layout_generator/core/dungeon_generator.h"

class RuntimeDungeon final : public engine::Behaviour {
 public:
  RuntimeDungeon() : Generator(std::make_unique<DungeonGenerator>()) {}
  // A copy gets a generator of its own with the same settings and flow.
  RuntimeDungeon(const RuntimeDungeon& other);

  std::unique_ptr<DungeonGenerator> Generator;
  bool GenerateOnStart = true;

  void Start() override;
};
