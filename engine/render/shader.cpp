#include "engine/render/shader.h"

#include <memory>
#include <vector>

namespace engine {

namespace {

struct ShaderTable {
  std::vector<std::unique_ptr<Shader>> shaders;
};

// Never freed: shaders are handed out as plain pointers for the whole run, so they must
// outlive every static that might still hold one at exit.
ShaderTable& Table() {
  static ShaderTable* table = new ShaderTable();
  return *table;
}

}  // namespace

Shader::Shader(std::string name, int renderQueue, bool alphaBlended)
    : Object(std::move(name)), renderQueue_(renderQueue), alphaBlended_(alphaBlended) {}

Shader* Shader::Register(std::string_view name, int renderQueue, bool alphaBlended) {
  ShaderTable& table = Table();
  for (auto& shader : table.shaders) {
    if (shader->name() == name) return shader.get();
  }
  table.shaders.push_back(std::unique_ptr<Shader>(new Shader(std::string(name), renderQueue, alphaBlended)));
  return table.shaders.back().get();
}

Shader* Shader::Find(std::string_view name) {
  // The built-in shaders exist from the first lookup on.
  static const bool builtInsRegistered = [] {
    Register(kDefaultName, kGeometryQueue, false);
    Register(kUnlitTransparentName, kTransparentQueue, true);
    Register(kUnlitColoredName, kTransparentQueue, true);
    Register(kUnlitTextName, kTransparentQueue, true);
    return true;
  }();
  (void)builtInsRegistered;
  for (auto& shader : Table().shaders) {
    if (shader->name() == name) return shader.get();
  }
  return nullptr;
}

}  // namespace engine
