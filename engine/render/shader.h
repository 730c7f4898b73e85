#pragma once
// Shaders are named engine assets: the renderer knows how to draw with each built-in name
// (sprite, text, unlit colour), and code picks one by name with Shader::Find. The shader
// objects live for the whole run of the program.
#include <string>
#include <string_view>

#include "engine/object.h"

namespace engine {

class Shader final : public Object {
 public:
  // Names of the shaders every build has.
  static constexpr std::string_view kDefaultName = "Standard";
  static constexpr std::string_view kUnlitTransparentName = "Unlit/Transparent";
  static constexpr std::string_view kUnlitColoredName = "Unlit/Transparent Colored";
  static constexpr std::string_view kUnlitTextName = "Unlit/Text";

  // The shader named `name` (ordinal), or null when there is none.
  static Shader* Find(std::string_view name);

  // Adds a shader under `name` with its render queue (or returns the existing one, whose
  // queue stays). The returned shader lives until the end of the program.
  static Shader* Register(std::string_view name, int renderQueue, bool alphaBlended = true);

  // Render queue a material with this shader draws in unless it sets its own
  // (2000 geometry, 3000 transparent).
  int renderQueue() const { return renderQueue_; }
  // Whether the renderer blends by alpha (else it draws opaque).
  bool alphaBlended() const { return alphaBlended_; }
  bool isSupported() const { return true; }

  static constexpr int kGeometryQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

 private:
  Shader(std::string name, int renderQueue, bool alphaBlended);
  // Shaders are never destroyed: Find hands out plain pointers for the run of the program.
  void DestroyObject() override {}

  int renderQueue_;
  bool alphaBlended_;
};

}  // namespace engine
