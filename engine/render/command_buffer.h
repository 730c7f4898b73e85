#pragma once
// A list of rendering commands recorded for later, in order. Only recording is here:
// what runs them (a camera effect) reads commands() back. Draw-renderer commands keep
// weak references, so a renderer or material destroyed after recording reads as null.
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class CommandBuffer {
 public:
  enum class Kind { DrawRenderer };
  struct Command {
    Kind kind = Kind::DrawRenderer;
    Ref<Renderer> renderer;
    Ref<Material> material;
    int subMeshIndex = 0;
    // -1 draws every pass of the material's shader.
    int shaderPass = -1;
  };

  CommandBuffer() = default;
  explicit CommandBuffer(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void set_name(std::string value) { name_ = std::move(value); }

  void DrawRenderer(Renderer* renderer, Material* material, int subMeshIndex = 0, int shaderPass = -1);
  void Clear() { commands_.clear(); }
  int sizeInBytes() const { return static_cast<int>(commands_.size() * sizeof(Command)); }

  const std::vector<Command>& commands() const { return commands_; }

 private:
  std::string name_;
  std::vector<Command> commands_;
};

}  // namespace engine
