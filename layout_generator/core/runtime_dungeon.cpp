/*
 * Copies a generator's settings into a fresh one and, on start, gives a generator without a root
 * its own object before any generating.
 */
#include "layout_generator/core/runtime_dungeon.h"

RuntimeDungeon::RuntimeDungeon(const RuntimeDungeon& other)
    : engine::Behaviour(other), Generator(std::make_unique<DungeonGenerator>()), GenerateOnStart(other.GenerateOnStart) {
  // RootObject is not among the copied settings, so Start can root the copy at its own object.
  Generator->Seed = other.Generator->Seed;
  Generator->RandomizeSeed = other.Generator->RandomizeSeed;
  Generator->MaxAttempts = other.Generator->MaxAttempts;
  Generator->IgnoreSecondaryRenderers = other.Generator->IgnoreSecondaryRenderers;
  Generator->UpAxis = other.Generator->UpAxis;
  Generator->Flow = other.Generator->Flow;
}

void RuntimeDungeon::Start() {
  if (!Generator->RootObject) Generator->RootObject = engine::Ref<engine::GameObject>(gameObject());
  if (GenerateOnStart) Generator->Generate();
}
